#pragma once
// Builds the window's Google sign-in prompt (SignInPromptPopup) on a draw layer of its own above every
// screen's popups, hidden until asked.

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Account {

class SignInPromptPopup;

class SignInPromptLayout {
public:
    static constexpr const char* NodeName = "GoogleSignInPrompt";
    static constexpr const char* AddressFieldName = "Backdrop/Window/AddressField";
    static constexpr const char* OkButtonName = "Backdrop/Window/OkButton";
    static constexpr const char* CancelButtonName = "Backdrop/Window/CancelButton";
    static constexpr int SortingOrder = 900;

    static SignInPromptPopup* Build(Engine::Node& parent);
};

} // namespace Quillmere::Account
