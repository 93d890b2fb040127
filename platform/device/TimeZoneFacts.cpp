/*
 * Collects the zone's name, abbreviations and standard offset from the C library and system files.
 * ReadLocalTimeZone holds a lock while it calls tzset and copies the globals, then builds the
 * display text with FormatUtcOffset.
 */
#include "platform/device/TimeZoneFacts.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace Quillmere::Platform {
namespace {

// "/usr/share/zoneinfo/Asia/Tehran" gives "Asia/Tehran"; a path without the marker gives an empty
// string, and the callers then fall back.
std::string ZoneIdFromPath(const std::string& path) {
    const std::string marker = "zoneinfo/";
    const auto at = path.find(marker);
    return at == std::string::npos ? std::string() : path.substr(at + marker.size());
}

std::string ReadZoneId() {
    if (const char* variable = std::getenv("TZ"); variable && *variable) {
        std::string value = variable;
        // A leading colon is allowed in TZ and is not part of the name: ":Asia/Tehran" becomes
        // "Asia/Tehran".
        if (value.front() == ':')
            value.erase(0, 1);
        if (!value.empty() && value.front() == '/') {
            const std::string fromPath = ZoneIdFromPath(value);
            return fromPath.empty() ? value : fromPath;
        }
        return value;
    }
    if (std::ifstream file("/etc/timezone"); file) {
        std::string line;
        if (std::getline(file, line) && !line.empty())
            return line;
    }
    std::error_code error;
    // /etc/localtime is usually a link into the zoneinfo tree, so its target holds the name. Where
    // it is a plain file, read_symlink fails and "UTC" is returned.
    const auto target = std::filesystem::read_symlink("/etc/localtime", error);
    if (!error) {
        const std::string fromPath = ZoneIdFromPath(target.string());
        if (!fromPath.empty())
            return fromPath;
    }
    return "UTC";
}

} // namespace

std::string FormatUtcOffset(std::chrono::seconds offset) {
    // The sign is taken off first so that the remainders are not negative. 12600 gives 3, 210 % 60
    // = 30 and 0, so "03:30:00"; -18000 gives "-05:00:00".
    long long total = offset.count();
    const bool negative = total < 0;
    if (negative)
        total = -total;
    char text[32];
    std::snprintf(text, sizeof text, "%s%02lld:%02lld:%02lld", negative ? "-" : "", total / 3600, total / 60 % 60,
                  total % 60);
    return text;
}

std::string TimeZoneFacts::BaseUtcOffsetText() const { return FormatUtcOffset(BaseUtcOffset); }

TimeZoneFacts ReadLocalTimeZone() {
    // tzset() and the globals it fills are process-wide and not thread-safe.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    ::tzset();

    TimeZoneFacts facts;
    facts.Id = ReadZoneId();
    facts.StandardName = ::tzname[0] ? ::tzname[0] : "";
    facts.DaylightName = ::tzname[1] && *::tzname[1] ? ::tzname[1] : facts.StandardName;
    // timezone counts seconds west of UTC, hence the minus: -12600 becomes +03:30. It excludes
    // daylight saving.
    facts.BaseUtcOffset = std::chrono::seconds(-::timezone);

    const std::string offset = FormatUtcOffset(facts.BaseUtcOffset);
    // Written like "+03:30" without seconds, the form people know from clock settings.
    std::string shortOffset = offset.substr(0, offset.size() - 3);
    // FormatUtcOffset writes no plus sign, so "03:30" becomes "+03:30" here while "-05:00" stays.
    if (shortOffset.front() != '-')
        shortOffset.insert(shortOffset.begin(), '+');
    facts.DisplayName = "(UTC" + shortOffset + ") " + facts.Id;
    return facts;
}

} // namespace Quillmere::Platform
