#pragma once
// Which addresses may be handed to the system's handler: a well-formed scheme from an allowed list.

#include "platform/Expected.h"
#include "platform/open/UrlOpener.h"

#include <set>
#include <string>

namespace Quillmere::Platform {

class AddressPolicy {
public:
    // Web pages, mail and the two Iranian store clients' deep links.
    AddressPolicy();
    explicit AddressPolicy(std::set<std::string> allowedSchemes);

    Expected<void, OpenError> Check(const std::string& address) const;
    // The address check, plus a view or edit action and a target package named like an Android package
    // ("com.example.store"), so that an intent can never be aimed at an arbitrary handler.
    Expected<void, OpenError> CheckIntent(const ActivityIntent& intent) const;
    static bool IsPackageName(const std::string& package);
    // The address with control characters shown as "?", safe to write into one log line.
    static std::string Printable(const std::string& address);
    // The lowercase scheme, or empty when the address has none.
    static std::string SchemeOf(const std::string& address);

private:
    std::set<std::string> allowed;
};

} // namespace Quillmere::Platform
