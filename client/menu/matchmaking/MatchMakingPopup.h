#pragma once
// The waiting popup of matchmaking: the player's name, trophies and avatar, then the opponent's once the
// match starts. Its closing clip "MatchMaking_Outro" is given one second before the popup hides.

#include "client/services/popups/Popup.h"
#include "engine/time/Routine.h"
#include "messages/MatchMessages.h"

namespace Quillmere::Engine {
class Animator;
class Image;
class TextLabel;
} // namespace Quillmere::Engine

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
    };

    static constexpr const char* OutroState = "MatchMaking_Outro";
    static constexpr int OutroMilliseconds = 1000;

    void SetViews(const Views& value) { views = value; }

    void Show();
    void SetOpponent(const Models::RoomPlayerInfo& info);
    // Plays the outro, then hides the popup.
    void Close();
    bool IsActive() const { return Popup::IsActive(); }

    // A search cannot be left by the back key: the cancel button is the only way out, and only in its window.
    void OnBackButtonClick() override {}

private:
    Engine::Routine CloseRoutine();

    Views views;
    Engine::RoutineHandle closing;
};

} // namespace Quillmere::Menu
