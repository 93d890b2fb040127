/*
 * Turns analytics calls into JSON objects and appends each as one line to a file through
 * DataFiles. The public methods only build the object with its "event" key; Append adds the time
 * and the current custom dimension, serialises the object and writes it. A failed write ends in a
 * warning, so callers are not told.
 */
#include "platform/analytics/JsonLinesAnalytics.h"

#include "engine/support/Log.h"

#include <nlohmann/json.hpp>

#include <ctime>

namespace Quillmere::Platform {
namespace {

// Formats a moment in UTC. strftime has no milliseconds, so they are taken apart first: 5042 ms
// since the epoch leaves 5042 % 1000 = 42, written as ".042Z".
std::string IsoTime(std::chrono::system_clock::time_point moment) {
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count() % 1000;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[40];
    const std::size_t size = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + size, sizeof text - size, ".%03dZ", static_cast<int>(milliseconds));
    return text;
}

} // namespace

JsonLinesAnalytics::JsonLinesAnalytics(DataFiles dataFiles, Clock now)
    : files(std::move(dataFiles)), clock(now ? std::move(now) : Clock(&std::chrono::system_clock::now)) {}

template <typename Json>
void JsonLinesAnalytics::Append(Json line) {
    // An indent of -1 in the dump below keeps the object on one line, and JSON escapes a newline
    // inside a value, so one event stays one line.
    line["time"] = IsoTime(clock());
    if (!customDimension01.empty())
        line["customDimension01"] = customDimension01;
    // Invalid UTF-8 in an event text must not lose the line, so such bytes are replaced.
    const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    if (!files.Append(FileName, text))
        Log::Warning("Analytics event not recorded: " + text);
}

void JsonLinesAnalytics::Initialize() { Append(nlohmann::json{{"event", "initialize"}}); }

void JsonLinesAnalytics::SetCustomDimension01(const std::string& dimension) {
    // Set before Append, so the line that reports the change already carries the new dimension. An
    // empty one drops the key from later lines.
    customDimension01 = dimension;
    Append(nlohmann::json{{"event", "customDimension01"}, {"value", dimension}});
}

void JsonLinesAnalytics::AddDesignEvent(const std::string& eventId) {
    Append(nlohmann::json{{"event", "design"}, {"eventId", eventId}});
}

void JsonLinesAnalytics::AddResourceEvent(ResourceFlowType flow, const std::string& currency, double amount,
                                          const std::string& itemType, const std::string& itemId) {
    Append(nlohmann::json{{"event", "resource"},
                          {"flowType", ResourceFlowTypeName(flow)},
                          {"currency", currency},
                          {"amount", amount},
                          {"itemType", itemType},
                          {"itemId", itemId}});
}

} // namespace Quillmere::Platform
