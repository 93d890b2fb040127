/*
 * Lets a test decide when and how a sign-in ends: SignIn counts the call and queues its callback,
 * and the ending methods each build a result that End hands to the oldest waiting callback.
 */
#include "platform/signin/FakeGoogleSignIn.h"

namespace Quillmere::Platform {

void FakeGoogleSignIn::SetConfiguration(const GoogleSignInConfiguration& configuration) {
    Configurations.push_back(configuration);
}

void FakeGoogleSignIn::SignIn(std::function<void(const GoogleSignInResult&)> onFinished) {
    ++SignInCalls;
    waiting.push_back(std::move(onFinished));
}

bool FakeGoogleSignIn::End(GoogleSignInResult result) {
    if (waiting.empty())
        return false;
    // Taken off the queue before it runs, so a callback that calls SignIn again joins the back of
    // the queue.
    auto onFinished = std::move(waiting.front());
    waiting.pop_front();
    if (onFinished)
        onFinished(result);
    return true;
}

bool FakeGoogleSignIn::Succeed(const std::string& email) { return End(GoogleSignInResult::Success(email)); }

bool FakeGoogleSignIn::Cancel() { return End(GoogleSignInResult::Cancelled()); }

bool FakeGoogleSignIn::Fault(GoogleSignInStatusCode status, const std::string& message) {
    return End(GoogleSignInResult::Fault(status, message));
}

bool FakeGoogleSignIn::FaultUnexpectedly(const std::string& text) {
    // InnerError stays empty here, unlike in a result from Fault.
    GoogleSignInResult result;
    result.Outcome = GoogleSignInOutcome::Faulted;
    result.FailureText = text;
    return End(std::move(result));
}

} // namespace Quillmere::Platform
