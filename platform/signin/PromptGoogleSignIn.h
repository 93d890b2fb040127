#pragma once
// Desktop Google sign-in: the account's address comes from a prompt instead of Google's own dialog.

#include "platform/MainThreadDispatcher.h"
#include "platform/signin/GoogleSignIn.h"
#include "platform/signin/GoogleSignInPrompt.h"

#include <memory>

namespace Quillmere::Platform {

class PromptGoogleSignIn final : public GoogleSignIn {
public:
    // The prompt and the dispatcher must outlive this object.
    PromptGoogleSignIn(GoogleSignInPrompt& prompt, MainThreadDispatcher& dispatcher);

    void SetConfiguration(const GoogleSignInConfiguration& configuration) override;
    // Faults with DeveloperError without a configuration, and with Interrupted while one is running.
    void SignIn(std::function<void(const GoogleSignInResult&)> onFinished) override;
    void SignOut() override { signedIn.reset(); }

    const std::optional<std::string>& SignedInAddress() const { return signedIn; }

    // A plain shape check: one "@", something before it, a dotted domain after it, no blanks.
    static bool LooksLikeEmailAddress(const std::string& address);

private:
    void Finish(std::function<void(const GoogleSignInResult&)> onFinished, GoogleSignInResult result);

    GoogleSignInPrompt& prompt;
    MainThreadDispatcher& dispatcher;
    std::optional<GoogleSignInConfiguration> configuration;
    std::optional<std::string> signedIn;
    bool signingIn = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace Quillmere::Platform
