#pragma once
// The local time zone as the client's location check reads it: names and the base offset from UTC.

#include <chrono>
#include <string>

namespace Quillmere::Platform {

struct TimeZoneFacts {
    std::string Id;           // "Asia/Tehran"; "UTC" when the system names none
    std::string StandardName; // the standard-time abbreviation, "+0330"
    std::string DaylightName; // the daylight-saving abbreviation, "+0430"; the standard one when there is none
    std::string DisplayName;  // "(UTC+03:30) Asia/Tehran"
    std::chrono::seconds BaseUtcOffset{0};

    // The base offset as hours, minutes and seconds: "03:30:00", "-05:00:00".
    std::string BaseUtcOffsetText() const;
};

std::string FormatUtcOffset(std::chrono::seconds offset);

// Reads the zone of this process (the TZ variable, else the system's configured zone).
TimeZoneFacts ReadLocalTimeZone();

} // namespace Quillmere::Platform
