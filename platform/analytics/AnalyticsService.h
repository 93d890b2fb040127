#pragma once
// The analytics client operations the game reports through: initialise, custom dimension 01, design
// events and resource events.

#include <string>

namespace Quillmere::Platform {

enum class ResourceFlowType {
    Undefined = 0,
    Source = 1, // gained
    Sink = 2,   // spent
};

const char* ResourceFlowTypeName(ResourceFlowType flow);

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual void Initialize() = 0;
    virtual void SetCustomDimension01(const std::string& dimension) = 0;
    virtual void AddDesignEvent(const std::string& eventId) = 0;
    virtual void AddResourceEvent(ResourceFlowType flow, const std::string& currency, double amount,
                                  const std::string& itemType, const std::string& itemId) = 0;
};

} // namespace Quillmere::Platform
