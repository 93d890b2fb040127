/*
 * Checks which events the analytics manager hands to its service, with a recorder in the service's
 * place. Creating a manager already sends two events, the initialisation and the store's name as
 * dimension, so tests that look at a single operation clear the recorder first. The last two tests
 * do not pass the recorder in: one gives a null service, the other lets the manager find the
 * process-wide one.
 */
#include "client/services/analytics/AnalyticsManager.h"
#include "engine/support/Log.h"
#include "engine/scene/Screens.h"
#include "engine/testing/HeadlessWorld.h"
#include "platform/Services.h"
#include "platform/analytics/RecordingAnalytics.h"

#include <gtest/gtest.h>

#include <string>

namespace Quillmere::Services::Testing {
namespace {

using Items = AnalyticsManager::Items;
using ItemTypes = AnalyticsManager::GAItemTypes;
using Kind = Platform::RecordedAnalyticsEvent::Kind;
using Platform::ResourceFlowType;

class AnalyticsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsole(false); }
    void TearDown() override { Log::SetConsole(true); }

    // Passes the recorder explicitly, so the process-wide service plays no part. Each call adds a
    // further manager on a new node; a null parent means the world's root, while the screen test
    // gives a screen's root so that the manager begins inside that screen.
    AnalyticsManager* Create(Models::Market market = Models::Market::CafeBazaar, Engine::Node* parent = nullptr) {
        Engine::Node* node = (parent ? parent : &world.Root())->CreateChild("AnalyticsManager");
        return node->AddComponent<AnalyticsManager>(&analytics, market);
    }

    Engine::Testing::HeadlessWorld world;
    Platform::RecordingAnalytics analytics;
};

TEST_F(AnalyticsManagerTest, CreationInitialisesAndSetsTheStoresNameAsDimension) {
    struct Case {
        Models::Market Market;
        const char* Dimension; // the store's name as the service records it
    };
    const Case cases[] = {
        {Models::Market::CafeBazaar, "CafeBazaar"},
        {Models::Market::GooglePlayStore, "GooglePlayStore"},
        {Models::Market::Myket, "Myket"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Dimension);
        analytics.Clear();
        Create(c.Market);
        // Read without stepping a frame, so both events have to be sent while the component is
        // being added. Initialisation has to come ahead of the dimension.
        const auto& events = analytics.Events();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].What, Kind::Initialize);
        EXPECT_EQ(events[1].What, Kind::CustomDimension01);
        EXPECT_EQ(events[1].Text, c.Dimension);
    }
}

TEST_F(AnalyticsManagerTest, ResourceOperationsSendFlowCurrencyAmountAndNames) {
    struct Case {
        const char* Name;
        void (AnalyticsManager::*Operation)(ItemTypes, Items, std::int32_t);
        ItemTypes ItemType;
        Items ItemId;
        std::int32_t Amount;
        ResourceFlowType Flow;
        const char* Currency;
        const char* ItemTypeName;
        const char* ItemIdName;
    };
    // Flow and currency follow from the method called, the two names from the enum values. The
    // lost match, for instance, calls BoosterSink with 1 and expects Sink, "Booster", "Match" and
    // "LoseMatch".
    const Case cases[] = {
        {"booster bought", &AnalyticsManager::CoinSink, ItemTypes::BoosterMenu, Items::Booster, 120,
            ResourceFlowType::Sink, "Coin", "BoosterMenu", "Booster"},
        {"batch bought", &AnalyticsManager::CoinSink, ItemTypes::BoosterMenu, Items::BoosterPack, 200,
            ResourceFlowType::Sink, "Coin", "BoosterMenu", "BoosterPack"},
        {"match won", &AnalyticsManager::CoinSource, ItemTypes::Match, Items::WinMatch, 35, ResourceFlowType::Source,
            "Coin", "Match", "WinMatch"},
        {"match lost", &AnalyticsManager::BoosterSink, ItemTypes::Match, Items::LoseMatch, 1, ResourceFlowType::Sink,
            "Booster", "Match", "LoseMatch"},
        {"road booster", &AnalyticsManager::BoosterSource, ItemTypes::Extra, Items::ProgressionRoad, 1,
            ResourceFlowType::Source, "Booster", "Extra", "ProgressionRoad"},
        {"wheel coins", &AnalyticsManager::CoinSource, ItemTypes::Extra, Items::WheelOfFortune, 50,
            ResourceFlowType::Source, "Coin", "Extra", "WheelOfFortune"},
    };
    AnalyticsManager* manager = Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Drops the two creation events on the first pass and the previous case's event after
        // that, so exactly one is left to read.
        analytics.Clear();
        (manager->*c.Operation)(c.ItemType, c.ItemId, c.Amount);
        ASSERT_EQ(analytics.Events().size(), 1u);
        const auto& event = analytics.Events()[0];
        EXPECT_EQ(event.What, Kind::Resource);
        EXPECT_EQ(event.Flow, c.Flow);
        EXPECT_EQ(event.Currency, c.Currency);
        EXPECT_DOUBLE_EQ(event.Amount, c.Amount);
        EXPECT_EQ(event.ItemType, c.ItemTypeName);
        EXPECT_EQ(event.ItemId, c.ItemIdName);
    }
}

TEST_F(AnalyticsManagerTest, AmountsOfZeroOrLessSendNothing) {
    AnalyticsManager* manager = Create();
    analytics.Clear();
    // INT32_MIN has no positive counterpart in 32 bits, so a check that negated the amount first
    // would overflow. Three amounts times four methods make 12 calls, none of which may record
    // anything.
    for (std::int32_t amount : {0, -1, INT32_MIN}) {
        SCOPED_TRACE(amount);
        manager->CoinSink(ItemTypes::BoosterMenu, Items::Booster, amount);
        manager->CoinSource(ItemTypes::Match, Items::WinMatch, amount);
        manager->BoosterSink(ItemTypes::Match, Items::LoseMatch, amount);
        manager->BoosterSource(ItemTypes::Extra, Items::WheelOfFortune, amount);
    }
    EXPECT_TRUE(analytics.Events().empty());
}

TEST_F(AnalyticsManagerTest, FirstManagerStaysAcrossScreensAndALaterOneOnlyInitialisesAgain) {
    AnalyticsManager* first = nullptr;
    AnalyticsManager* second = nullptr;
    Engine::Screens::Register("Loading", [&](Engine::Node& root) { first = Create(Models::Market::Myket, &root); });
    Engine::Screens::Register("MainMenu", [&](Engine::Node& root) { second = Create(Models::Market::Myket, &root); });
    Engine::Screens::Register("Game", [](Engine::Node&) {});

    Engine::Screens::Load("Loading");
    world.StepFrames(2);
    EXPECT_EQ(AnalyticsManager::Instance(), first);
    Engine::Screens::Load("MainMenu");
    world.StepFrames(2);
    ASSERT_NE(second, nullptr);
    // The first manager was created under the Loading screen's root yet outlives that screen, and
    // the newcomer does not take its place. The newcomer does repeat the start: one pair of events
    // from each manager gives the counts of 2.
    EXPECT_EQ(AnalyticsManager::Instance(), first);
    EXPECT_EQ(analytics.EventsOf(Kind::Initialize).size(), 2u);
    EXPECT_EQ(analytics.EventsOf(Kind::CustomDimension01).size(), 2u);

    Engine::Screens::Load("Game");
    world.StepFrames(2);
    ASSERT_EQ(AnalyticsManager::Instance(), first);
    analytics.Clear();
    AnalyticsManager::Instance()->CoinSource(ItemTypes::Match, Items::WinMatch, 10);
    EXPECT_EQ(analytics.EventsOf(Kind::Resource).size(), 1u);
}

TEST_F(AnalyticsManagerTest, WithoutAServiceNothingIsSentAndNothingBreaks) {
    // An explicit null service differs from leaving the argument out: nothing is reported, and the
    // calls have to get through without a service to use.
    auto* manager = world.Root().CreateChild("AnalyticsManager")->AddComponent<AnalyticsManager>(nullptr,
        Models::Market::CafeBazaar);
    manager->DesignEvent("Match:Start:1");
    manager->BoosterSource(ItemTypes::Extra, Items::ProgressionRoad, 1);
    manager->CoinSink(ItemTypes::BoosterMenu, Items::Booster, 10);
    EXPECT_TRUE(analytics.Events().empty());
}

TEST_F(AnalyticsManagerTest, WithoutAGivenServiceTheProcessServiceReports) {
    Platform::Services& process = Platform::Services::Current();
    // The services are global, so they are copied and put back before the assertions; a failing
    // ASSERT returns early and would otherwise leave the pointer to this test's recorder in place.
    const Platform::Services saved = process;
    process.Analytics = &analytics;
    auto* manager = world.Root().CreateChild("AnalyticsManager")->AddComponent<AnalyticsManager>(Models::Market::Myket);
    manager->DesignEvent("Match:Start:3");
    manager->CoinSink(ItemTypes::BoosterMenu, Items::BoosterPack, 200);
    // A zero amount adds nothing, which is why the total is 4: initialisation, dimension, design
    // event and the one sink of 200.
    manager->CoinSink(ItemTypes::BoosterMenu, Items::Booster, 0);
    process = saved;

    const auto& events = analytics.Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].What, Kind::Initialize);
    EXPECT_EQ(events[1].Text, "Myket");
    EXPECT_EQ(events[2].What, Kind::Design);
    EXPECT_EQ(events[2].Text, "Match:Start:3");
    EXPECT_EQ(events[3].What, Kind::Resource);
}

} // namespace
} // namespace Quillmere::Services::Testing
