#pragma once
// A scriptable Google sign-in for tests: each sign-in waits until the test ends it.

#include "platform/signin/GoogleSignIn.h"

#include <deque>
#include <vector>

namespace Quillmere::Platform {

class FakeGoogleSignIn final : public GoogleSignIn {
public:
    void SetConfiguration(const GoogleSignInConfiguration& configuration) override;
    void SignIn(std::function<void(const GoogleSignInResult&)> onFinished) override;
    void SignOut() override { ++SignOutCalls; }

    // End the oldest waiting sign-in; false when none waits.
    bool Succeed(const std::string& email);
    bool Cancel();
    bool Fault(GoogleSignInStatusCode status, const std::string& message);
    // A fault without an inner failure, only a text.
    bool FaultUnexpectedly(const std::string& text);

    std::vector<GoogleSignInConfiguration> Configurations;
    int SignInCalls = 0;
    int SignOutCalls = 0;
    int Waiting() const { return static_cast<int>(waiting.size()); }

private:
    bool End(GoogleSignInResult result);

    std::deque<std::function<void(const GoogleSignInResult&)>> waiting;
};

} // namespace Quillmere::Platform
