#pragma once
// Google sign-in as the account link uses it: configure, an asynchronous sign-in that ends faulted,
// cancelled or with the account's e-mail address, and sign-out.

#include <functional>
#include <optional>
#include <string>

namespace Quillmere::Platform {

struct GoogleSignInConfiguration {
    std::string WebClientId;
    bool RequestEmail = false;
    bool RequestIdToken = false;
    bool UseGameSignIn = false;
};

enum class GoogleSignInStatusCode {
    Success,
    Canceled,
    Interrupted,
    InvalidAccount,
    Timeout,
    DeveloperError,
    InternalError,
    NetworkError,
    Error,
};

const char* GoogleSignInStatusCodeName(GoogleSignInStatusCode status);

struct GoogleSignInUser {
    std::string Email;
    std::string DisplayName;
};

enum class GoogleSignInOutcome { Succeeded, Cancelled, Faulted };

struct GoogleSignInError {
    GoogleSignInStatusCode Status = GoogleSignInStatusCode::Error;
    std::string Message;
};

struct GoogleSignInResult {
    GoogleSignInOutcome Outcome = GoogleSignInOutcome::Faulted;
    std::optional<GoogleSignInUser> User;        // set when it succeeded
    std::optional<GoogleSignInError> InnerError; // the first inner failure of a fault, when known
    std::string FailureText;                     // the fault as a whole

    static GoogleSignInResult Success(std::string email);
    static GoogleSignInResult Cancelled();
    static GoogleSignInResult Fault(GoogleSignInStatusCode status, std::string message);
};

class GoogleSignIn {
public:
    virtual ~GoogleSignIn() = default;

    virtual void SetConfiguration(const GoogleSignInConfiguration& configuration) = 0;
    // The result arrives later, on the main thread.
    virtual void SignIn(std::function<void(const GoogleSignInResult&)> onFinished) = 0;
    virtual void SignOut() = 0;
};

} // namespace Quillmere::Platform
