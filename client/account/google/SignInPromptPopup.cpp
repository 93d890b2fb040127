#include "client/account/google/SignInPromptPopup.h"

#include "client/ui/PopupFrame.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/InputField.h"

#include <utility>

namespace Quillmere::Account {
namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

void SignInPromptPopup::Ask(AnswerHandler onAnswer) {
    if (pending)
        Answer(std::nullopt);
    pending = std::move(onAnswer);
    views.EmptyHint->SetActive(false);
    if (Engine::Node* root = Root())
        root->SetActive(true);
    views.Animator->Play(Ui::PopupFrame::StartState);
    // Focused once shown, so that typing goes straight into the field.
    views.Address->SetText("");
    views.Address->Focus();
}

void SignInPromptPopup::OnOkBtn() {
    if (!pending)
        return;
    const std::string address = Trimmed(views.Address->Text());
    if (address.empty()) {
        // Nothing typed is not an answer; the sign-in itself judges the address's shape.
        views.EmptyHint->SetActive(true);
        return;
    }
    Answer(address);
}

void SignInPromptPopup::OnCancelBtn() { Answer(std::nullopt); }

void SignInPromptPopup::OnBackButtonClick() { Answer(std::nullopt); }

void SignInPromptPopup::OnDestroy() {
    // The caller is waiting for an answer whatever becomes of the window.
    if (pending) {
        AnswerHandler handler = std::move(pending);
        pending = nullptr;
        handler(std::nullopt);
    }
    Popup::OnDestroy();
}

void SignInPromptPopup::Answer(std::optional<std::string> address) {
    views.Address->Unfocus();
    if (IsActive())
        Popup::OnBackButtonClick(); // the "Close" clip hides it
    AnswerHandler handler = std::move(pending);
    pending = nullptr;
    if (handler)
        handler(std::move(address));
}

} // namespace Quillmere::Account
