#pragma once
// Asks the player for the account's e-mail address; the window layer draws it as an in-window prompt.

#include <functional>
#include <optional>
#include <string>

namespace Quillmere::Platform {

class GoogleSignInPrompt {
public:
    virtual ~GoogleSignInPrompt() = default;
    // Answers with the typed address, or none when the player cancels.
    virtual void AskForAddress(std::function<void(std::optional<std::string> address)> onAnswer) = 0;
};

// Headless runs: answers every prompt with the configured address, or cancels when there is none.
class HeadlessGoogleSignInPrompt final : public GoogleSignInPrompt {
public:
    explicit HeadlessGoogleSignInPrompt(std::optional<std::string> configuredAddress)
        : address(std::move(configuredAddress)) {}

    void AskForAddress(std::function<void(std::optional<std::string>)> onAnswer) override {
        if (onAnswer)
            onAnswer(address);
    }

private:
    std::optional<std::string> address;
};

} // namespace Quillmere::Platform
