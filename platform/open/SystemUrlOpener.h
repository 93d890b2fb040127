#pragma once
// The desktop opener: hands checked addresses to xdg-open, started from an argument vector.

#include "platform/open/AddressPolicy.h"
#include "platform/open/UrlOpener.h"

namespace Quillmere::Platform {

class SystemUrlOpener final : public UrlOpener {
public:
    explicit SystemUrlOpener(AddressPolicy policy = {}, std::string handler = "xdg-open");

    Expected<void, OpenError> OpenUrl(const std::string& address) override;
    Expected<void, OpenError> StartActivity(const ActivityIntent& intent) override;

private:
    AddressPolicy policy;
    std::string handler;
};

} // namespace Quillmere::Platform
