#pragma once
// Builds the lobby page's own part: the road summary (progress bar with "trophies/required", the next prize,
// the claim badge) that opens the road, the play entry that opens the booster collection, and the help button.

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Menu {

class LobbyManager;

class LobbyLayout {
public:
    // Node paths under the page given to Build.
    static constexpr const char* LobbyName = "Lobby";
    static constexpr const char* RoadButtonName = "Lobby/Road";
    static constexpr const char* ProgressLabelName = "Lobby/Road/Progress";
    static constexpr const char* ClaimBadgeName = "Lobby/Road/ClaimBadge";
    static constexpr const char* PlayButtonName = "Lobby/PlayButton";
    static constexpr const char* HelpButtonName = "Lobby/HelpButton";

    static LobbyManager* Build(Engine::Node* page);
};

} // namespace Quillmere::Menu
