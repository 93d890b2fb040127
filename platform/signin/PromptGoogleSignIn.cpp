/*
 * Runs a sign-in by asking a prompt for an address and turning the answer into a result. Each path
 * through SignIn ends in Finish, which posts the callback to the dispatcher. The signingIn flag
 * spans the time from the question to the answer, so one prompt is open at a time.
 */
#include "platform/signin/PromptGoogleSignIn.h"

#include "engine/support/Log.h"

#include <cctype>

namespace Quillmere::Platform {

PromptGoogleSignIn::PromptGoogleSignIn(GoogleSignInPrompt& asker, MainThreadDispatcher& mainThread)
    : prompt(asker), dispatcher(mainThread) {}

void PromptGoogleSignIn::SetConfiguration(const GoogleSignInConfiguration& chosen) { configuration = chosen; }

bool PromptGoogleSignIn::LooksLikeEmailAddress(const std::string& address) {
    if (address.size() > 254)
        return false;
    const auto at = address.find('@');
    // Refuses a missing "@", one in first place and a second one.
    if (at == std::string::npos || at == 0 || address.find('@', at + 1) != std::string::npos)
        return false;
    for (const char c : address)
        if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c)))
            return false;
    const std::string domain = address.substr(at + 1);
    const auto dot = domain.find('.');
    return dot != std::string::npos && dot != 0 && domain.back() != '.';
}

void PromptGoogleSignIn::Finish(std::function<void(const GoogleSignInResult&)> onFinished, GoogleSignInResult result) {
    // Like a real sign-in task, the result never arrives inside the SignIn call itself.
    dispatcher.Post([onFinished = std::move(onFinished), result = std::move(result)] {
        if (onFinished)
            onFinished(result);
    });
}

void PromptGoogleSignIn::SignIn(std::function<void(const GoogleSignInResult&)> onFinished) {
    if (!configuration) {
        Finish(std::move(onFinished), GoogleSignInResult::Fault(GoogleSignInStatusCode::DeveloperError,
                                                                "sign-in is not configured"));
        return;
    }
    if (signingIn) {
        Finish(std::move(onFinished), GoogleSignInResult::Fault(GoogleSignInStatusCode::Interrupted,
                                                                "another sign-in is in progress"));
        return;
    }
    // Set before asking, because HeadlessGoogleSignInPrompt answers inside AskForAddress; set
    // afterwards, the flag would stay true and later sign-ins would fault as Interrupted.
    signingIn = true;
    // Expires when this object is destroyed, so a late answer returns before it touches a member;
    // the callback is then not called.
    std::weak_ptr<bool> living = alive;
    prompt.AskForAddress([this, living, onFinished = std::move(onFinished)](std::optional<std::string> address) mutable {
        if (living.expired())
            return;
        signingIn = false;
        if (!address) {
            Finish(std::move(onFinished), GoogleSignInResult::Cancelled());
            return;
        }
        if (!LooksLikeEmailAddress(*address)) {
            Finish(std::move(onFinished),
                   GoogleSignInResult::Fault(GoogleSignInStatusCode::InvalidAccount, "not an e-mail address"));
            return;
        }
        // Stored before the result is posted, so SignedInAddress already has the address when the
        // callback runs, unless SignOut came in between.
        signedIn = *address;
        Finish(std::move(onFinished), GoogleSignInResult::Success(*address));
    });
}

} // namespace Quillmere::Platform
