#pragma once
// The waiting popup of matchmaking: the player's name, trophies and avatar, then the opponent's once the
// match starts. While it searches, the opponent's slot cycles through the avatars and the title says so;
// once found, the slot and the title show the opponent. Its closing clip "MatchMaking_Outro" is given one
// second before the popup hides.

#include "client/services/popups/Popup.h"
#include "engine/time/Routine.h"
#include "messages/MatchMessages.h"

#include <functional>
#include <utility>

namespace Quillmere::Engine {
class Animator;
class Image;
class TextLabel;
} // namespace Quillmere::Engine

namespace Quillmere::Services {
class Localize;
}

namespace Quillmere::Menu {

class MatchMakingPopup : public Services::Popup {
public:
    struct Views {
        Engine::Image* UserAvatar = nullptr;
        Engine::Image* EnemyAvatar = nullptr;
        Engine::TextLabel* UsernameTxt = nullptr;
        Engine::TextLabel* EnemynameTxt = nullptr;
        Engine::TextLabel* PlayerTrophyTxt = nullptr;
        Engine::TextLabel* EnemyTrophyTxt = nullptr;
        Engine::Animator* Animator = nullptr; // on the popup's root, with "MatchMaking_Outro"
        Services::Localize* Title = nullptr;
        // The match screen's copy, which only fades out over the board: it shows the opponent just found
        // instead of searching again.
        bool ShowsFoundOpponent = false;
    };

    static constexpr const char* SearchingKey = "matchmaking_searching";
    static constexpr const char* FoundKey = "matchmaking_found";
    // How long the searching slot shows each avatar.
    static constexpr int CycleMilliseconds = 180;

    static constexpr const char* OutroState = "MatchMaking_Outro";
    static constexpr int OutroMilliseconds = 1000;

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "MatchMakingPopup");
        views = value;
    }

    void Show();
    void SetOpponent(const Models::RoomPlayerInfo& info);
    // Plays the outro, then hides the popup.
    void Close();
    bool IsActive() const { return Popup::IsActive(); }

    // The back key does what the cancel button does while that is shown, and nothing otherwise: a search
    // cannot be left once its request is out.
    void SetOnBackKey(std::function<void()> action) { onBackKey = std::move(action); }
    void OnBackButtonClick() override {
        if (onBackKey)
            onBackKey();
    }

private:
    Engine::Routine CloseRoutine();
    Engine::Routine CycleAvatars();
    void ShowOpponent(const Models::RoomPlayerInfo& info);

    Views views;
    std::function<void()> onBackKey;
    Engine::RoutineHandle closing;
    Engine::RoutineHandle cycling;
    // The last opponent shown, for the popup that fades out on the match screen after the switch.
    static inline Models::RoomPlayerInfo lastOpponent{};
};

} // namespace Quillmere::Menu
