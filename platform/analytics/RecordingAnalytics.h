/*
 * Keeps analytics calls in memory for inspection. One struct serves all kinds of event: What tells
 * which fields were filled, and the others stay at their defaults.
 */
#pragma once
// An analytics service for tests that keeps every call in order.

#include "platform/analytics/AnalyticsService.h"

#include <vector>

namespace Quillmere::Platform {

struct RecordedAnalyticsEvent {
    enum class Kind { Initialize, CustomDimension01, Design, Resource };
    Kind What = Kind::Design;
    std::string Text; // the design event id, or the dimension
    // Flow and the fields below it are filled only for Kind::Resource, which leaves Text empty.
    ResourceFlowType Flow = ResourceFlowType::Undefined;
    std::string Currency;
    double Amount = 0;
    std::string ItemType;
    std::string ItemId;
};

class RecordingAnalytics final : public AnalyticsService {
public:
    void Initialize() override;
    void SetCustomDimension01(const std::string& dimension) override;
    void AddDesignEvent(const std::string& eventId) override;
    void AddResourceEvent(ResourceFlowType flow, const std::string& currency, double amount,
                          const std::string& itemType, const std::string& itemId) override;

    // This is the live list: later calls extend it and Clear empties it, so copy it to compare
    // states.
    const std::vector<RecordedAnalyticsEvent>& Events() const { return events; }
    std::vector<RecordedAnalyticsEvent> EventsOf(RecordedAnalyticsEvent::Kind kind) const;
    void Clear() { events.clear(); }

private:
    std::vector<RecordedAnalyticsEvent> events;
};

} // namespace Quillmere::Platform
