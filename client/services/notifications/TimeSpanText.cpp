/*
 * Formats a span counted in milliseconds by peeling off units from the smallest up, then writing
 * them from the largest down. The sign is set aside first, so the divisions work on a magnitude.
 */
#include "client/services/notifications/TimeSpanText.h"

#include <cstdint>
#include <cstdio>

namespace Quillmere::Services {

std::string TimeSpanText::Format(Engine::Duration span) {
    std::int64_t total = span.count();
    const bool negative = total < 0;
    // Work on the magnitude as unsigned, so that the most negative span does not overflow.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(total) : static_cast<std::uint64_t>(total);
    // Each remainder is one unit and each quotient carries on to the next: 93784005 leaves 5 ms, 4
    // s, 3 min, 2 h and 1 day, written "1.02:03:04.0050000".
    const std::uint64_t milliseconds = magnitude % 1000;
    magnitude /= 1000;
    const std::uint64_t seconds = magnitude % 60;
    magnitude /= 60;
    const std::uint64_t minutes = magnitude % 60;
    magnitude /= 60;
    const std::uint64_t hours = magnitude % 24;
    const std::uint64_t days = magnitude / 24;

    char buffer[64];
    std::string text = negative ? "-" : "";
    if (days > 0) {
        std::snprintf(buffer, sizeof buffer, "%llu.", static_cast<unsigned long long>(days));
        text += buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", static_cast<unsigned>(hours), static_cast<unsigned>(minutes),
        static_cast<unsigned>(seconds));
    text += buffer;
    if (milliseconds > 0) {
        // Three digits of milliseconds plus four fixed zeros make up the seven-digit fraction, so
        // 500 becomes ".5000000".
        std::snprintf(buffer, sizeof buffer, ".%03u0000", static_cast<unsigned>(milliseconds));
        text += buffer;
    }
    return text;
}

} // namespace Quillmere::Services
