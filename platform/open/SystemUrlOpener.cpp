/*
 * Passes a checked address to the configured handler program in a separate process. OpenUrl
 * applies the policy, finds the handler and starts it, with a distinct error for each step.
 * StartActivity checks the intent and then reuses OpenUrl, so the action and package are checked
 * and logged but the handler receives only the data.
 */
#include "platform/open/SystemUrlOpener.h"

#include "engine/support/Log.h"
#include "platform/open/ProcessLauncher.h"

namespace Quillmere::Platform {

SystemUrlOpener::SystemUrlOpener(AddressPolicy chosen, std::string program)
    : policy(std::move(chosen)), handler(std::move(program)) {}

Expected<void, OpenError> SystemUrlOpener::OpenUrl(const std::string& address) {
    if (auto checked = policy.Check(address); !checked) {
        Log::Warning(std::string("Refusing to open address (") + OpenErrorName(checked.Error()) +
                     "): " + AddressPolicy::Printable(address));
        return checked;
    }
    // Looked up on each call, so a handler installed while the client runs is found.
    const auto program = ProcessLauncher::FindOnPath(handler);
    if (!program) {
        Log::Warning("Cannot open " + address + ": " + handler + " is not installed");
        return MakeUnexpected(OpenError::NoHandler);
    }
    Log::Debug("Opening address: " + address);
    // Success means the process was started; its exit status is not examined.
    if (!ProcessLauncher::Start({*program, address}))
        return MakeUnexpected(OpenError::StartFailed);
    return {};
}

Expected<void, OpenError> SystemUrlOpener::StartActivity(const ActivityIntent& intent) {
    if (auto checked = policy.CheckIntent(intent); !checked) {
        Log::Warning(std::string("Refusing the activity intent (") + OpenErrorName(checked.Error()) + ")");
        return checked;
    }
    Log::Debug("Activity intent " + intent.Action + " for package " + intent.Package + ": " + intent.Data);
    return OpenUrl(intent.Data);
}

} // namespace Quillmere::Platform
