#pragma once
// The profile: the avatar (which opens the picker), the username with its edit and save buttons, and the
// player's career statistics, fetched once when the popup first opens.

#include "client/services/popups/Popup.h"

#include <string>

namespace Quillmere::Engine {
class Image;
class InputField;
class TextLabel;
} // namespace Quillmere::Engine

namespace Quillmere::Models {
struct GetProfileResponse;
}

namespace Quillmere::Menu {

class SelectAvatarPopup;

class ProfilePopup : public Services::Popup {
public:
    static constexpr int MinimumUsernameLength = 4;

    struct Views {
        Engine::InputField* UsernameInput = nullptr;
        Engine::Node* EditButton = nullptr;
        Engine::Node* SaveButton = nullptr;
        Engine::Image* CurrentAvatar = nullptr;
        SelectAvatarPopup* AvatarsPopup = nullptr;
        Engine::TextLabel* Trophies = nullptr;
        Engine::TextLabel* Games = nullptr;
        Engine::TextLabel* Wins = nullptr;
        Engine::TextLabel* Losses = nullptr;
        Engine::TextLabel* WinStreak = nullptr;
        Engine::TextLabel* BestStreak = nullptr;
        Engine::TextLabel* DaysInGame = nullptr;
    };

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "ProfilePopup");
        views = value;
    }

    // Shows the popup with the stored avatar and name, the save button hidden.
    void Show();
    void GetProfileStats();
    // Bound to the edit button, the save button and the avatar picture.
    void OnEditUsernameBtn();
    void OnSaveUsernameBtn();
    void OpenAvatarsPopup();

    void Awake() override;

private:
    void ShowStats(const Models::GetProfileResponse& stats);

    Views views;
    bool statsRequested = false;
};

// Leading and trailing white space (ASCII and Unicode blanks, UTF-8) removed.
std::string TrimUsername(const std::string& text);
// The length in characters (UTF-8 code points), as the player counts them.
std::size_t CharacterCount(const std::string& text);

} // namespace Quillmere::Menu
