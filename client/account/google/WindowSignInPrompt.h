#pragma once
// The platform's Google sign-in prompt in the window: each question opens the sign-in prompt popup, built
// once under the world's persistent root so that it outlives screen switches.

#include "platform/signin/GoogleSignInPrompt.h"

namespace Quillmere::Engine {
class World;
}

namespace Quillmere::Account {

class SignInPromptPopup;

class WindowSignInPrompt final : public Platform::GoogleSignInPrompt {
public:
    // The world must outlive this prompt.
    explicit WindowSignInPrompt(Engine::World& world) : world(world) {}

    // The answer comes on the main thread when the player answers; at once, as cancelled, when the world
    // has no persistent root to show the popup under.
    void AskForAddress(std::function<void(std::optional<std::string> address)> onAnswer) override;

    // The popup, built on first use.
    SignInPromptPopup* Popup();

private:
    Engine::World& world;
};

} // namespace Quillmere::Account
