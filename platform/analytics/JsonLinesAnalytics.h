/*
 * Declares the analytics service that writes to a file; the remembered custom dimension is the
 * only state that carries over from one event to the next.
 */
#pragma once
// Desktop analytics: every operation becomes one JSON line appended to analytics.jsonl in the data directory.

#include "platform/analytics/AnalyticsService.h"
#include "platform/files/DataFiles.h"

#include <chrono>
#include <functional>

namespace Quillmere::Platform {

class JsonLinesAnalytics final : public AnalyticsService {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr const char* FileName = "analytics.jsonl";

    // An empty clock selects the system clock; passing one makes the recorded times predictable.
    explicit JsonLinesAnalytics(DataFiles files, Clock clock = {});

    void Initialize() override;
    void SetCustomDimension01(const std::string& dimension) override;
    void AddDesignEvent(const std::string& eventId) override;
    void AddResourceEvent(ResourceFlowType flow, const std::string& currency, double amount,
                          const std::string& itemType, const std::string& itemId) override;

private:
    // A template so that this header need not include the JSON library; it is defined and used
    // only in the source file.
    template <typename Json>
    void Append(Json line);

    DataFiles files;
    Clock clock;
    std::string customDimension01;
};

} // namespace Quillmere::Platform
