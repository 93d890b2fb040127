#pragma once
// The window's Google sign-in prompt: a popup with an address field, OK and Cancel. It answers the one
// question asked of it with the typed address, or with none when the player cancels (Cancel, the close
// button or the back key) or the popup goes away unanswered.

#include "client/services/popups/Popup.h"

#include <functional>
#include <optional>
#include <string>

namespace Quillmere::Engine {
class Animator;
class InputField;
class Node;
} // namespace Quillmere::Engine

namespace Quillmere::Account {

class SignInPromptPopup : public Services::Popup {
public:
    using AnswerHandler = std::function<void(std::optional<std::string> address)>;

    struct Views {
        Engine::InputField* Address = nullptr;
        Engine::Animator* Animator = nullptr;
        // Shown after OK with an empty field.
        Engine::Node* EmptyHint = nullptr;
    };
    void SetViews(const Views& value) {
        Engine::RequireViews(value, "SignInPromptPopup");
        views = value;
    }

    // Opens the prompt with an empty field. A question still open is answered as cancelled first.
    void Ask(AnswerHandler onAnswer);
    bool IsAsking() const { return static_cast<bool>(pending); }

    // Bound to the popup's buttons.
    void OnOkBtn();
    void OnCancelBtn();
    void OnBackButtonClick() override;
    void OnDestroy() override;

private:
    void Answer(std::optional<std::string> address);

    Views views;
    AnswerHandler pending;
};

} // namespace Quillmere::Account
