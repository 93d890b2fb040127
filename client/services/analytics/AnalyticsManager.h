#pragma once
// Reports gameplay and economy events to the analytics service: design events (colon-separated ids) and
// resource events (coins and boosters gained or spent, tagged with an item type and an item id). The
// store the build runs for is set as custom dimension 01. The first manager created becomes the instance
// and lives on across screen switches; a later one initialises the service again but stays on its screen.

#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"
#include "messages/ConnectionMessages.h"

#include <cstdint>
#include <string>

namespace Quillmere::Platform {
class AnalyticsService;
enum class ResourceFlowType;
}

namespace Quillmere::Services {

class AnalyticsManager : public Engine::Component {
public:
    // A resource event's item type, sent as the enumerator's name.
    enum class GAItemTypes { Extra = 1, BoosterMenu = 2, Match = 3 };
    // A resource event's item id, sent as the enumerator's name.
    enum class Items { WheelOfFortune = 5, ProgressionRoad = 6, Booster = 7, BoosterPack = 8, WinMatch = 9, LoseMatch = 10 };

    static const char* GAItemTypesName(GAItemTypes itemType);
    static const char* ItemsName(Items itemId);

    static constexpr const char* CoinCurrency = "Coin";
    static constexpr const char* BoosterCurrency = "Booster";

    // Reports through the process's analytics service (Platform::Services::Current()).
    explicit AnalyticsManager(Models::Market market);
    // Reports through `service`, which must outlive the manager. Without any service every report is a no-op.
    AnalyticsManager(Platform::AnalyticsService* service, Models::Market market);

    // The first manager created that still lives, or null.
    using Slot = Engine::SingletonSlot<AnalyticsManager, Engine::SingletonPolicy::KeepFirstIgnoreLater>;
    static AnalyticsManager* Instance() { return Slot::Instance(); }

    void DesignEvent(const std::string& s);
    // An amount of zero or less sends nothing.
    void CoinSink(GAItemTypes itemType, Items itemId, std::int32_t amount);
    void CoinSource(GAItemTypes itemType, Items itemId, std::int32_t amount);
    void BoosterSink(GAItemTypes itemType, Items itemId, std::int32_t amount);
    void BoosterSource(GAItemTypes itemType, Items itemId, std::int32_t amount);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SendResource(Platform::ResourceFlowType flow, const char* currency, GAItemTypes itemType, Items itemId,
        std::int32_t amount);
    // The service given to the constructor, else the process's.
    Platform::AnalyticsService* Service() const;

    Platform::AnalyticsService* service = nullptr;
    Models::Market market;
};

} // namespace Quillmere::Services
