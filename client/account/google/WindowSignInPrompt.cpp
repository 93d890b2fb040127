/*
 * Answers the platform's request for an address by passing the caller's handler to the prompt
 * popup. The popup is looked up by node name and built if missing, so successive questions share
 * it.
 */
#include "client/account/google/WindowSignInPrompt.h"

#include "client/account/google/SignInPromptLayout.h"
#include "client/account/google/SignInPromptPopup.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Quillmere::Account {

SignInPromptPopup* WindowSignInPrompt::Popup() {
    Engine::Node& persistent = world.PersistentRoot();
    // A node that is still found by name but no longer live is passed over, and a new prompt is
    // built.
    if (Engine::Node* built = persistent.Find(SignInPromptLayout::NodeName); built && built->IsLive())
        return built->GetComponent<SignInPromptPopup>();
    return SignInPromptLayout::Build(persistent);
}

void WindowSignInPrompt::AskForAddress(std::function<void(std::optional<std::string>)> onAnswer) {
    SignInPromptPopup* popup = Popup();
    if (!popup) {
        if (onAnswer)
            onAnswer(std::nullopt);
        return;
    }
    popup->Ask(std::move(onAnswer));
}

} // namespace Quillmere::Account
