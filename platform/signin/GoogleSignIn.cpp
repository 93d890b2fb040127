/*
 * Builds the three kinds of sign-in result and spells out the status codes. The factories start
 * from a default result, which counts as faulted, and set the fields that belong to their outcome.
 */
#include "platform/signin/GoogleSignIn.h"

namespace Quillmere::Platform {

const char* GoogleSignInStatusCodeName(GoogleSignInStatusCode status) {
    switch (status) {
    case GoogleSignInStatusCode::Success: return "Success";
    case GoogleSignInStatusCode::Canceled: return "Canceled";
    case GoogleSignInStatusCode::Interrupted: return "Interrupted";
    case GoogleSignInStatusCode::InvalidAccount: return "InvalidAccount";
    case GoogleSignInStatusCode::Timeout: return "Timeout";
    case GoogleSignInStatusCode::DeveloperError: return "DeveloperError";
    case GoogleSignInStatusCode::InternalError: return "InternalError";
    case GoogleSignInStatusCode::NetworkError: return "NetworkError";
    case GoogleSignInStatusCode::Error: return "Error";
    }
    // Reached just for a value outside the enumeration; it then reads like the plain Error status.
    return "Error";
}

GoogleSignInResult GoogleSignInResult::Success(std::string email) {
    GoogleSignInResult result;
    result.Outcome = GoogleSignInOutcome::Succeeded;
    // Only the address is known, so DisplayName stays empty.
    result.User = GoogleSignInUser{std::move(email), {}};
    return result;
}

GoogleSignInResult GoogleSignInResult::Cancelled() {
    GoogleSignInResult result;
    result.Outcome = GoogleSignInOutcome::Cancelled;
    return result;
}

GoogleSignInResult GoogleSignInResult::Fault(GoogleSignInStatusCode status, std::string message) {
    GoogleSignInResult result;
    result.Outcome = GoogleSignInOutcome::Faulted;
    // Must come before the next line, which moves message away. Timeout with "no answer" gives
    // "Timeout no answer".
    result.FailureText = std::string(GoogleSignInStatusCodeName(status)) + " " + message;
    result.InnerError = GoogleSignInError{status, std::move(message)};
    return result;
}

} // namespace Quillmere::Platform
