#pragma once
// Builds matchmaking: the waiting popup (both players, the cancel button, the "MatchMaking_Outro" clip) and
// the manager. The menu builds it with isInGameplayStart false; the match screen builds its copy with true.

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Menu {

class MatchmakingManager;

class MatchmakingLayout {
public:
    // Node paths under the parent given to Build.
    static constexpr const char* HolderName = "MatchMaking";
    static constexpr const char* PopupName = "MatchMaking/Popup";
    static constexpr const char* CancelButtonName = "MatchMaking/Popup/Window/CancelButton";
    static constexpr const char* UsernameName = "MatchMaking/Popup/Window/Player/Name";
    static constexpr const char* EnemynameName = "MatchMaking/Popup/Window/Enemy/Name";

    static constexpr float OutroSeconds = 1.0f;

    static MatchmakingManager* Build(Engine::Node* parent, bool isInGameplayStart);
};

} // namespace Quillmere::Menu
