/*
 * Applies the address policy and appends what passes to in-memory lists. StartActivity checks the
 * whole intent and then goes through OpenUrl, so an accepted intent adds to both lists, its
 * address first.
 */
#include "platform/open/RecordingUrlOpener.h"

#include "engine/support/Log.h"

namespace Quillmere::Platform {

RecordingUrlOpener::RecordingUrlOpener(AddressPolicy chosen) : policy(std::move(chosen)) {}

Expected<void, OpenError> RecordingUrlOpener::OpenUrl(const std::string& address) {
    if (auto checked = policy.Check(address); !checked) {
        // The refusal may be due to control characters, so the address is logged through
        // Printable.
        Log::Warning(std::string("Refusing to open address (") + OpenErrorName(checked.Error()) +
                     "): " + AddressPolicy::Printable(address));
        return checked;
    }
    Log::Debug("Opening address (recorded, not opened): " + address);
    opened.push_back(address);
    return {};
}

Expected<void, OpenError> RecordingUrlOpener::StartActivity(const ActivityIntent& intent) {
    if (auto checked = policy.CheckIntent(intent); !checked) {
        // Only the reason is logged, since the intent's fields did not pass.
        Log::Warning(std::string("Refusing the activity intent (") + OpenErrorName(checked.Error()) + ")");
        return checked;
    }
    Log::Debug("Activity intent " + intent.Action + " for package " + intent.Package + ": " + intent.Data);
    auto result = OpenUrl(intent.Data);
    if (result)
        intents.push_back(intent);
    return result;
}

} // namespace Quillmere::Platform
