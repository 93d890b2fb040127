/*
 * Turns coin and booster movements into resource events and passes design events on unchanged. The
 * four coin and booster calls only fix the flow direction and the currency; SendResource filters
 * the amount, turns the enum values into names and forwards the event. Awake registers the
 * component and prepares the service, and Start later moves the registered instance under the
 * persistent root. The service is looked up again for each report, so a missing one drops that
 * report without an error.
 */
#include "client/services/analytics/AnalyticsManager.h"

#include "engine/support/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "platform/Services.h"
#include "platform/analytics/AnalyticsService.h"

namespace Quillmere::Services {

const char* AnalyticsManager::GAItemTypesName(GAItemTypes itemType) {
    switch (itemType) {
    case GAItemTypes::Extra: return "Extra";
    case GAItemTypes::BoosterMenu: return "BoosterMenu";
    case GAItemTypes::Match: return "Match";
    }
    // Reached only by a value cast from outside the enumerators, because each enumerator returns
    // above.
    return "Unknown";
}

const char* AnalyticsManager::ItemsName(Items itemId) {
    switch (itemId) {
    case Items::WheelOfFortune: return "WheelOfFortune";
    case Items::ProgressionRoad: return "ProgressionRoad";
    case Items::Booster: return "Booster";
    case Items::BoosterPack: return "BoosterPack";
    case Items::WinMatch: return "WinMatch";
    case Items::LoseMatch: return "LoseMatch";
    }
    return "Unknown";
}

AnalyticsManager::AnalyticsManager(Models::Market market) : market(market) {}

AnalyticsManager::AnalyticsManager(Platform::AnalyticsService* service, Models::Market market)
    : service(service), market(market) {}

Platform::AnalyticsService* AnalyticsManager::Service() const {
    return service ? service : Platform::Services::Current().Analytics;
}

void AnalyticsManager::Awake() {
    // Registered before the service check, so Instance() can be used even when there is no service
    // to report to.
    Slot::Register(this);
    Platform::AnalyticsService* analytics = Service();
    if (!analytics) {
        Log::Warning("AnalyticsManager has no analytics service; no event will be reported");
        return;
    }
    analytics->Initialize();
    analytics->SetCustomDimension01(Models::MarketName(market));
}

void AnalyticsManager::Start() {
    // Moved at the first frame rather than in Awake, which may run while the screen's tree is being walked.
    Engine::World* world = GetWorld();
    // Only the registered instance moves; a later manager stays in its screen's tree and goes with
    // it. The descendant test leaves a node that is already under the persistent root where it is.
    if (Instance() == this && world && !GetNode()->IsDescendantOf(world->PersistentRoot()))
        world->MakePersistent(GetNode());
}

void AnalyticsManager::OnDestroy() {
    Slot::Clear(this);
}

void AnalyticsManager::DesignEvent(const std::string& s) {
    if (Platform::AnalyticsService* analytics = Service())
        analytics->AddDesignEvent(s);
}

void AnalyticsManager::CoinSink(GAItemTypes itemType, Items itemId, std::int32_t amount) {
    SendResource(Platform::ResourceFlowType::Sink, CoinCurrency, itemType, itemId, amount);
}

void AnalyticsManager::CoinSource(GAItemTypes itemType, Items itemId, std::int32_t amount) {
    SendResource(Platform::ResourceFlowType::Source, CoinCurrency, itemType, itemId, amount);
}

void AnalyticsManager::BoosterSink(GAItemTypes itemType, Items itemId, std::int32_t amount) {
    SendResource(Platform::ResourceFlowType::Sink, BoosterCurrency, itemType, itemId, amount);
}

void AnalyticsManager::BoosterSource(GAItemTypes itemType, Items itemId, std::int32_t amount) {
    SendResource(Platform::ResourceFlowType::Source, BoosterCurrency, itemType, itemId, amount);
}

void AnalyticsManager::SendResource(Platform::ResourceFlowType flow, const char* currency, GAItemTypes itemType,
    Items itemId, std::int32_t amount) {
    Platform::AnalyticsService* analytics = Service();
    // The flow carries the direction, so amounts are plain positive counts: spending 50 coins is a
    // Sink of 50, while 0 or -50 is dropped here.
    if (amount <= 0 || !analytics)
        return;
    analytics->AddResourceEvent(flow, currency, amount, GAItemTypesName(itemType), ItemsName(itemId));
}

} // namespace Quillmere::Services
