/*
 * Stores each analytics call as a RecordedAnalyticsEvent at the end of one vector, so its order is
 * the call order. The events are built by position, so reordering the fields of that struct means
 * changing the initialisers here; fields left out keep their defaults.
 */
#include "platform/analytics/RecordingAnalytics.h"

namespace Quillmere::Platform {

using Kind = RecordedAnalyticsEvent::Kind;

void RecordingAnalytics::Initialize() { events.push_back({Kind::Initialize}); }

void RecordingAnalytics::SetCustomDimension01(const std::string& dimension) {
    events.push_back({Kind::CustomDimension01, dimension});
}

void RecordingAnalytics::AddDesignEvent(const std::string& eventId) { events.push_back({Kind::Design, eventId}); }

void RecordingAnalytics::AddResourceEvent(ResourceFlowType flow, const std::string& currency, double amount,
                                          const std::string& itemType, const std::string& itemId) {
    events.push_back({Kind::Resource, "", flow, currency, amount, itemType, itemId});
}

// Returns copies in call order, empty when nothing matches.
std::vector<RecordedAnalyticsEvent> RecordingAnalytics::EventsOf(Kind kind) const {
    std::vector<RecordedAnalyticsEvent> matching;
    for (const auto& event : events)
        if (event.What == kind)
            matching.push_back(event);
    return matching;
}

} // namespace Quillmere::Platform
