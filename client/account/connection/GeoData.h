#pragma once
// The geo-IP reply: whether the lookup worked and the country it found. Other members are ignored.

#include "platform/Expected.h"

#include <string>
#include <string_view>

namespace Quillmere::Account {

struct GeoData {
    std::string status;      // "success" on success
    std::string country;     // the country's English name
    std::string countryCode; // two-letter code

    bool Succeeded() const { return status == "success"; }

    // Reads a reply body; the error text says why it could not be read. Absent or null members stay empty.
    static Platform::Expected<GeoData, std::string> Parse(std::string_view body);
};

} // namespace Quillmere::Account
