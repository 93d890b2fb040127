#pragma once
// The opener of headless runs and tests: checks and records every address, opens nothing.

#include "platform/open/AddressPolicy.h"
#include "platform/open/UrlOpener.h"

#include <vector>

namespace Quillmere::Platform {

class RecordingUrlOpener final : public UrlOpener {
public:
    explicit RecordingUrlOpener(AddressPolicy policy = {});

    Expected<void, OpenError> OpenUrl(const std::string& address) override;
    Expected<void, OpenError> StartActivity(const ActivityIntent& intent) override;

    // Addresses that passed the check, in order (an intent's address included).
    const std::vector<std::string>& OpenedUrls() const { return opened; }
    const std::vector<ActivityIntent>& StartedIntents() const { return intents; }

private:
    AddressPolicy policy;
    std::vector<std::string> opened;
    std::vector<ActivityIntent> intents;
};

} // namespace Quillmere::Platform
