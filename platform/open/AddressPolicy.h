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
    // The lowercase scheme, or empty when the address has none.
    static std::string SchemeOf(const std::string& address);

private:
    std::set<std::string> allowed;
};

} // namespace Quillmere::Platform
