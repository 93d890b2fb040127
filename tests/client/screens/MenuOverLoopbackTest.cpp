// The composed main menu's purchases and matchmaking over a real loopback connection to a scripted game
// server: the start-up fills the booster collection, a card buys one booster and plays, the server's start event takes
// the client to "Game"; a refused purchase and a reply marked invalid change nothing.

#include "tests/support/StepUntil.h"
#include "tests/client/ProcessState.h"
#include "tests/client/account/auth/LoadingFixture.h"

#include "client/match/network/GameplayNetwork.h"
#include "client/account/startup/MainMenuStartupRequestsManager.h"
#include "client/menu/boosters/Booster.h"
#include "client/menu/boosters/BoostersMenuManager.h"
#include "client/menu/progression/ProgressionItem.h"
#include "client/menu/progression/RewardPopup.h"
#include "client/menu/wheel/WheelOfFortunePopup.h"
#include "client/account/auth/LoadingViewLayout.h"
#include "client/screens/loading/LoadingScreenLayout.h"
#include "client/screens/mainmenu/MainMenuLayout.h"
#include "client/services/ads/RewardedAdManager.h"
#include "tests/client/account/connection/ScriptedGamePeer.h"
#include "tests/support/TemporaryDirectory.h"
#include "platform/notifications/DesktopNotificationService.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <chrono>
#include <functional>
#include <thread>

namespace Quillmere::Menu::Testing {
namespace {

using Account::Testing::AccountEnvironment;
using Account::Testing::ScriptedGamePeer;

// Drives the client's own screens against a scripted peer and judges the outcome by the stored
// coins, the booster data, the active screen and the requests the peer has counted. SetUp installs
// a responder that picks a reply by request type; the virtual reply methods let a derived fixture
// swap the data without touching it. A test loads "Loading", waits in MenuStarted and only then
// acts, stepping frames until an expected state appears. The sample player built here has 1500
// coins and one active booster with no stock, priced at 30, so a purchase shows as 1470 coins.
Models::PlayerData MenuPlayerData() {
    Models::PlayerData data;
    data.Coin = 1500;
    data.Trophy = 320;
    Models::MenuBooster booster;
    booster.Id = 1;
    booster.IsActive = true;
    booster.BuyProperties = Models::BoosterBuyProperties{30, true, 5, 120};
    booster.GetFromAdProperties = Models::BoosterGetFromAdProperties{false};
    Models::PlayerBoostersData boosters;
    boosters.MenuBoosters = {booster};
    boosters.UnlockedBoosters = {Models::UnlockedMenuBoosterData{1, 0, std::nullopt}};
    data.PlayerBoostersData = boosters;
    return data;
}

class MenuOverLoopbackTest : public ::testing::Test {
public:
    void SetUp() override {
        Networking::RequestSender::Use(nullptr); // the real path: server manager, request layer, transport
        for (const auto& address : Account::ClientSettings::DefaultPingTargets())
            env.pinger.SetResult(address, 5);
        // The replies of HostileMenuServerTest name this address for the internet check, so it
        // needs a scripted ping result besides the default targets.
        env.pinger.SetResult("127.0.0.9", 5);
        // Runs on the server's thread. Requests are told apart by their dynamic type and the first
        // match wins, so a test that relies on another kind of request needs a branch for it here.
        peer.SetResponder([this](const Models::Message& request) -> std::unique_ptr<Models::Message> {
            if (dynamic_cast<const Models::AuthenticateRequest*>(&request))
                return std::make_unique<Models::AuthenticateResponse>(AuthenticateReply());
            if (dynamic_cast<const Models::GetPlayerDataRequest*>(&request)) {
                auto reply = std::make_unique<Models::GetPlayerDataResponse>();
                reply->PlayerData = PlayerDataReply();
                return reply;
            }
            if (dynamic_cast<const Models::BuyOneBoosterRequest*>(&request)) {
                auto reply = std::make_unique<Models::BuyOneBoosterResponse>();
                // Result and validity are set independently: with invalidReplies on, the result
                // can still be OK, which is how a test checks that the client looks at both.
                reply->Result = buyResult.load();
                if (invalidReplies)
                    reply->RequestValidityState = Models::RequestValidityState::Invalid;
                return reply;
            }
            // This only acknowledges the search. The match itself begins with a MatchStartEvent,
            // which a test has to send on its own.
            if (dynamic_cast<const Models::FindMatchRequest*>(&request))
                return std::make_unique<Models::FindMatchResponse>();
            if (dynamic_cast<const Models::SpinWheelOfFortuneRequest*>(&request))
                return std::make_unique<Models::SpinWheelOfFortuneResponse>(SpinReply());
            if (dynamic_cast<const Models::ClaimProgressionRewardRequest*>(&request))
                return std::make_unique<Models::ClaimProgressionRewardResponse>();
            // Any request type not listed above ends here with no reply object.
            return nullptr;
        });
        // Added by hand because this fixture registers the screens without building the whole
        // persistent root.
        world->PersistentRoot().CreateChild("LocalizationManager")->AddComponent<Services::LocalizationManager>();
        Account::ClientSettings settings;
        settings.ConnectToLocalServer = true;
        settings.LocalServerIP = "127.0.0.1";
        // The port is taken from the running peer, so no fixed number has to be free on the
        // machine.
        settings.LocalServerPort = peer.Port();
        // The settings must be in force before a test loads "Loading", because the connection is
        // made from there.
        Account::ClientSettings::Use(settings);
        Screens::LoadingScreenLayout::Register();
        Screens::MainMenuLayout::Register();
        // An empty builder is enough: the tests look at the name of the active screen and never
        // play the match.
        Engine::Screens::Register("Game", [](Engine::Node&) {});
    }

    // Steps frames with a millisecond of real time each (bounded: about ten seconds) until `done` holds.
    bool RunUntil(const std::function<bool()>& done) { return TestSupport::StepUntil(env.dispatcher, world, done, 10000); }
    // The running flag is false both before the start-up requests begin and after they end, so
    // false alone proves nothing. The local variable remembers that the flag was once true: for
    // the polls false, true, false, only the third counts as started, and only if the active
    // screen is "MainMenu" by then.
    bool MenuStarted() {
        bool started = false;
        return RunUntil([&] {
            started = started || Account::MainMenuStartupRequestsManager::StartupRequestsAreRunning;
            return Engine::Screens::ActiveName() == "MainMenu" && started &&
                   !Account::MainMenuStartupRequestsManager::StartupRequestsAreRunning;
        });
    }
    // Opens the collection and presses play on its first card.
    void PlayFirstCard() {
        BoostersMenuManager* boosters = BoostersMenuManager::Instance();
        // A failed ASSERT leaves this helper only. The calling test carries on, and its own next
        // check has to stop it.
        ASSERT_TRUE(boosters);
        boosters->Open();
        world.StepFrame();
        ASSERT_FALSE(boosters->Boosters().empty());
        Booster* card = boosters->Boosters().front();
        // The card is pressed first and its play button second, as a player would. Both results
        // are asserted, so a button that refuses the press fails here and not as a time-out in a
        // later wait.
        ASSERT_TRUE(card->GetViews().Root->GetComponent<Engine::Button>()->Click());
        ASSERT_TRUE(card->GetViews().PlayButton->GetComponent<Engine::Button>()->Click());
    }
    // Reads the stored preference and not a label, so it shows the balance the client has saved.
    int Coins() const { return Engine::Preferences::Shared().GetInt("Coin"); }

    // What the scripted server answers; a hostile variant replaces them (called on the server's thread).
    virtual Models::AuthenticateResponse AuthenticateReply() const {
        return Account::Testing::MakeAuthenticateResponse(Models::AuthenticateResponseResult::OK);
    }
    // Built anew for each request and without memory of purchases: asked again after a purchase,
    // the peer would still report 1500 coins and no stock.
    virtual Models::PlayerData PlayerDataReply() const { return MenuPlayerData(); }
    // An empty reply is enough here, since the tests of this fixture never spin the wheel.
    virtual Models::SpinWheelOfFortuneResponse SpinReply() const { return {}; }

    // Members are destroyed in reverse order of declaration, so this one is built before the
    // environment, the peer and the world and goes after them.
    TestSupport::ProcessStateReset processState;
    AccountEnvironment env;
    ScriptedGamePeer peer;
    // The test writes this and the next member while the server's thread reads them, hence the
    // atomics. A new value applies to requests answered after the change, so set it before
    // pressing play.
    std::atomic<Models::BuyOneBoosterResponseResult> buyResult{Models::BuyOneBoosterResponseResult::OK};
    std::atomic<bool> invalidReplies{false};
    // Declared last, so the scene is torn down while the environment and the peer it works with
    // still exist.
    Engine::Testing::HeadlessWorld world;
};

TEST_F(MenuOverLoopbackTest, ABoughtBoosterGoesIntoTheMatchTheServerStarts) {
    Engine::Screens::Load("Loading");
    ASSERT_TRUE(MenuStarted());
    EXPECT_TRUE(Services::RewardedAdManager::Instance()) << "authentication starts advert mediation";
    ASSERT_EQ(Coins(), 1500);

    PlayFirstCard();
    // 1500 coins less the price of 30. The reply comes over a socket, so the test has to step
    // frames until the balance changes.
    ASSERT_TRUE(RunUntil([&] { return Coins() == 1470; }));
    EXPECT_EQ(BoostersMenuManager::PlayerBoostersData.UnlockedBoosters->front().RemainedAmount, 1);
    // Nothing is pressed between the purchase and this request: the one press on play leads to
    // both.
    ASSERT_TRUE(RunUntil([&] { return peer.CountReceived("FindMatchRequest") == 1; }));

    Models::MatchStartEvent start;
    Models::RoomPlayerInfo me;
    me.PlayerID = 42;
    me.Username = "Rostam";
    Models::RoomPlayerInfo opponent;
    opponent.PlayerID = 0;
    opponent.Username = "Bot";
    start.RoomPlayers = std::vector<Models::RoomPlayer>{Models::RoomPlayer(me), Models::RoomPlayer(opponent)};
    // The fields run from year to second, so the match lasts from 12:00:05 to 12:02:05, two
    // minutes.
    start.MatchStartDateTimeString = "2030,1,1,12,0,5";
    start.MatchEndDateTimeString = "2030,1,1,12,2,5";
    // Sent without a request, as the client can't know when an opponent is found.
    peer.SendEvent(start);
    ASSERT_TRUE(RunUntil([] { return Engine::Screens::ActiveName() == "Game"; }));
    // The list is static, so it can still be read once the menu has given way to "Game". It holds
    // the player and the opponent.
    EXPECT_EQ(Match::GameplayNetwork::RoomPlayers.size(), 2u);
}

TEST_F(MenuOverLoopbackTest, RefusedOrInvalidPurchasesChangeNothing) {
    Engine::Screens::Load("Loading");
    ASSERT_TRUE(MenuStarted());

    // First refusal: the reply is valid, but its result says no.
    buyResult = Models::BuyOneBoosterResponseResult::NotEnoughCoin;
    PlayFirstCard();
    ASSERT_TRUE(RunUntil([&] { return env.Count(Log::Level::Trace, "dialog dialog_popup_server_error") == 1; }));

    // Back to OK before the second attempt, so that only the validity mark is left as a reason to
    // refuse.
    buyResult = Models::BuyOneBoosterResponseResult::OK;
    invalidReplies = true;
    PlayFirstCard();
    // The log keeps the first dialog's line, so the second refusal brings the count to 2.
    ASSERT_TRUE(RunUntil([&] { return env.Count(Log::Level::Trace, "dialog dialog_popup_server_error") == 2; }));
    // Both attempts reached the server. Without this check, a client that never sent the second
    // purchase could also pass the ones below.
    EXPECT_EQ(peer.CountReceived("BuyOneBoosterRequest"), 2);

    for (int i = 0; i < 300; ++i)
        world.StepFrame(); // five seconds: a purchase that went through would be matchmaking by now
    EXPECT_EQ(Coins(), 1500);
    EXPECT_EQ(BoostersMenuManager::PlayerBoostersData.UnlockedBoosters->front().RemainedAmount, 0);
    EXPECT_EQ(peer.CountReceived("FindMatchRequest"), 0);
}

// A Google Play build's first run: the policy popup waits for the player, who may read the policy for minutes,
// while the server drops every connection that has not authenticated within ten seconds.
TEST_F(MenuOverLoopbackTest, ReadingThePolicyForMinutesHoldsNoConnectionAndAskedNoMoreLocations) {
    // Starts from the settings SetUp put in force, so the loopback address and port stay and only
    // the market changes.
    Account::ClientSettings settings = Account::ClientSettings::Current();
    settings.Market = Models::Market::GooglePlayStore;
    Account::ClientSettings::Use(settings);
    const std::string geo = settings.GeoIpUrl + "/json";
    env.http.SetResponse(geo, Platform::MakeHttpResponse(200, R"({"status":"success","country":"Germany","countryCode":"DE"})"));
    Engine::Screens::Load("Loading");
    Engine::Node* popup = nullptr;
    // The node is looked up on every poll because the screen may not be built yet, and it must be
    // active as well, since a hidden popup can be found by name too.
    ASSERT_TRUE(RunUntil([&] {
        popup = world.Root().Find(Account::LoadingViewLayout::PolicyPopupName);
        return popup && popup->ActiveInHierarchy();
    }));
    // The connection made before the popup appeared. The counts further down build on this one.
    ASSERT_EQ(peer.Accepted(), 1);

    // Three minutes of reading, the server's time-out dropping whatever connection there is every ten seconds.
    const float frameDelta = world.FrameDelta();
    // Each round is 20 frames of half a second, ten seconds of game time, and 18 rounds make 180
    // seconds. Long frames let the minutes pass without the test waiting for them.
    for (int tenSeconds = 0; tenSeconds < 18; ++tenSeconds) {
        world.SetFrameDelta(0.5f);
        world.StepFrames(20);
        // The normal frame length returns before the drop, so the client meets the lost connection
        // at its usual pace.
        world.SetFrameDelta(frameDelta);
        peer.DropClients();
        // The condition never holds, so all 20 steps run. They give a reconnect the real time it
        // would need to show up in the count.
        TestSupport::StepUntil(env.dispatcher, world, [] { return false; }, 20);
    }
    EXPECT_EQ(peer.Accepted(), 1) << "no connection is made while the player reads";
    EXPECT_EQ(std::count(env.http.RequestedUrls().begin(), env.http.RequestedUrls().end(), geo), 1);
    // Authentication has to wait for the player's consent, however long that takes.
    EXPECT_EQ(peer.CountReceived("AuthenticateRequest"), 0);
    EXPECT_TRUE(popup->ActiveInHierarchy());

    // Accepting connects once more, and the player reaches the menu.
    ASSERT_TRUE(world.Root().Find(Account::LoadingViewLayout::PolicyAcceptButtonName)->GetComponent<Engine::Button>()->Click());
    ASSERT_TRUE(MenuStarted());
    // One connection from before the popup and one made after accepting.
    EXPECT_EQ(peer.Accepted(), 2);
    EXPECT_EQ(peer.CountReceived("AuthenticateRequest"), 1);
}

// A hostile server: every number of the authentication and the player data is the same absurd value, and
// every date is the same absurd text. The sanitizer build aborts on any overflow; the menu must start, and
// its collection, wheel and road must open.
struct HostileCase {
    // Becomes part of the test's name, so it must be unique and keep to letters, digits and
    // underscores.
    const char* Name;
    std::int32_t Number;
    const char* Date;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HostileCase. Without it a failure would print the raw bytes of the case.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.Name; }

// Keeps the parent's connection and responder and replaces only the three reply methods, which the
// responder calls virtually.
class HostileMenuServerTest : public MenuOverLoopbackTest, public ::testing::WithParamInterface<HostileCase> {
public:
    void SetUp() override {
        MenuOverLoopbackTest::SetUp();
        // The desktop's own schedule, whose clock is the one a far-off reminder would overflow.
        Platform::Services::Current().Notifications = &notifications;
    }
    void TearDown() override {
        // The notifications member belongs to this class and is destroyed before the parent's
        // world. The shared pointer is cleared here, while its target still exists.
        Platform::Services::Current().Notifications = nullptr;
        MenuOverLoopbackTest::TearDown();
    }

    Models::AuthenticateResponse AuthenticateReply() const override {
        // Starts from the ordinary successful reply, so authentication passes and the absurd
        // values get as far as the menu.
        Models::AuthenticateResponse res = MenuOverLoopbackTest::AuthenticateReply();
        const std::int32_t n = GetParam().Number;
        res.PlayerData = Models::PlayerDataAfterAuthenticate{42, "Rostam", "rostam@example.com", n, n, n};
        res.ServerCurrentDateTimeString = GetParam().Date;
        res.GeneralConfigs->CheckInternetConnection = Models::CheckInternetConnection{n, std::vector<std::string>{"127.0.0.9"}};
        res.GeneralConfigs->Avatars = std::vector<Models::Avatar>{{n}, {1}};
        return res;
    }

    Models::PlayerData PlayerDataReply() const override {
        const std::int32_t n = GetParam().Number;
        const char* date = GetParam().Date;
        Models::PlayerData data;
        data.Coin = n;
        data.Trophy = n;
        std::vector<Models::MenuBooster> catalogue;
        std::vector<Models::UnlockedMenuBoosterData> unlocked;
        // None of the cases uses 1 or 2 as its number, so the three ids always differ and the
        // catalogue keeps three entries, the size the test checks.
        for (std::int32_t id : {1, 2, n}) {
            Models::MenuBooster booster;
            booster.Id = id;
            booster.IsActive = true;
            // The casts put the raw number into the enum fields, so code that switches on them or
            // uses them as an index meets values such as -1.
            booster.Type = static_cast<Models::BoosterType>(n);
            booster.Rarity = static_cast<Models::Rarity>(n);
            booster.UnlockProperties = Models::BoosterUnlockProperties{true, n};
            booster.BuyProperties = Models::BoosterBuyProperties{n, true, n, n};
            booster.GetForFreeProperties = Models::BoosterGetForFreeProperties{true};
            booster.GetFromAdProperties = Models::BoosterGetFromAdProperties{true};
            booster.GameplayProperties = Models::BoosterGameplayProperties{n, n};
            catalogue.push_back(booster);
            unlocked.push_back(Models::UnlockedMenuBoosterData{id, n, std::string(date)});
        }
        Models::PlayerBoostersData boosters;
        boosters.MenuBoosters = catalogue;
        boosters.UnlockedBoosters = unlocked;
        boosters.RemainedAdCountForToday = n;
        boosters.AdCountResetDateTimeString = date;
        boosters.AdIntervalMinutes = n;
        data.PlayerBoostersData = boosters;

        Models::BundleBooster bundle;
        bundle.BoosterCount = n;
        bundle.BundleBoosterType = static_cast<Models::BundleBoosterType>(n);
        bundle.BoostersChances = std::vector<Models::BundleBoosterChance>{Models::BundleBoosterChance{n}};
        Models::PlayerWheelOfFortuneConfig wheel;
        // Eight equal rewards, so the wheel is fully filled and only the contents are absurd.
        wheel.WheelOfFortuneRewards = std::vector<Models::WheelOfFortuneReward>(8, Models::WheelOfFortuneReward{n, bundle});
        wheel.NextSpinDateTimeString = date;
        data.WheelOfFortuneConfig = wheel;

        std::vector<Models::PlayerProgressionReward> road;
        for (int step = 0; step < 3; ++step) {
            Models::ProgressionReward reward;
            reward.RequiredTrophy = n;
            reward.ResourceInfo = Models::ResourceInfo{n, Models::BoosterResourceInfo{n, n}};
            Models::PlayerProgressionReward entry;
            entry.ProgressionReward = reward;
            // The three entries get the statuses 0, 1 and n, so two ordinary values are tried
            // beside the absurd one.
            entry.PlayerProgressionRewardStatus = static_cast<Models::PlayerProgressionRewardStatus>(step == 2 ? n : step);
            road.push_back(entry);
        }
        data.PlayerProgressionRewards = road;
        return data;
    }

    Models::SpinWheelOfFortuneResponse SpinReply() const override {
        Models::SpinWheelOfFortuneResponse reply;
        // Outside the eight rewards in every case: the numbers used are the two ends of the
        // integer range and -1.
        reply.RewardIndex = GetParam().Number;
        // Each pair joins an ordinary number with the absurd one, so either field is tried alone.
        reply.BoostersInfo = std::vector<Models::BoosterResourceInfo>{{1, GetParam().Number}, {GetParam().Number, 1}};
        reply.NextSpinDateTimeString = GetParam().Date;
        return reply;
    }

    // Steps a second of frames, with the loopback traffic let through.
    void StepSecond() {
        for (int i = 0; i < 60; ++i)
            world.StepFrame();
        // The condition never holds, so all 20 steps run and give a reply the real time it needs
        // to arrive.
        TestSupport::StepUntil(env.dispatcher, world, [] { return false; }, 20);
    }

    // Must stay above the notification service, whose constructor uses this directory's path.
    TestSupport::TemporaryDirectory directory;
    Platform::DesktopNotificationService notifications{Platform::DataFiles(directory.Path()), nullptr};
};

TEST_P(HostileMenuServerTest, AbsurdNumbersAndDatesStillBringUpTheMenu) {
    Engine::Screens::Load("Loading");
    ASSERT_TRUE(MenuStarted());
    BoostersMenuManager* boosters = BoostersMenuManager::Instance();
    ASSERT_TRUE(boosters);
    // The entry with the absurd id is kept as well, so the cards below include it.
    ASSERT_EQ(BoostersMenuManager::PlayerBoostersData.MenuBoosters->size(), 3u);
    boosters->Open();
    for (int i = 0; i < 180; ++i)
        world.StepFrame(); // three seconds of countdowns, card animations and the internet check
    // The results of the clicks are ignored on purpose: a card may refuse, as long as no handler
    // fails on its data.
    for (Booster* card : boosters->Boosters())
        card->GetViews().Root->GetComponent<Engine::Button>()->Click();
    StepSecond();

    // A spin and a road claim, each crediting the absurd rewards through the reward popup.
    auto* wheel = world.Root().GetComponentInChildren<WheelOfFortunePopup>(true);
    ASSERT_TRUE(wheel);
    // Called directly and not through the button, so the spin is tried whatever state the absurd
    // date has left the button in.
    wheel->OnSpinButtonClick();
    for (int i = 0; i < 8; ++i)
        StepSecond();
    // The popup may be missing. The test asks that the client survives the reply, not that a
    // reward comes out of it.
    if (RewardPopup* reward = RewardPopup::Instance())
        reward->OnClaimButtonClick();
    StepSecond();
    auto* step = world.Root().GetComponentInChildren<ProgressionItem>(true);
    ASSERT_TRUE(step);
    step->OnClaimButtonClick();
    for (int i = 0; i < 3; ++i)
        StepSecond();
    if (RewardPopup* reward = RewardPopup::Instance())
        reward->OnClaimButtonClick();
    StepSecond();
    // The collection's first card: play, which buys one when there is no stock.
    boosters->Boosters().front()->OnPlayButtonClick();
    for (int i = 0; i < 5; ++i)
        StepSecond();
    // A search for a match may have been answered by now, but this test sends no start event, so
    // the menu must still be the active screen.
    EXPECT_EQ(Engine::Screens::ActiveName(), "MainMenu");
}

// The numbers cover both ends of the integer range and -1; the dates cover a far future, the first
// year and a text that can't be parsed. The last argument names each test after its case, as in
// "AbsurdNumbersAndDatesStillBringUpTheMenu/MinusOneAndNoDate".
INSTANTIATE_TEST_SUITE_P(Extremes, HostileMenuServerTest,
    ::testing::Values(HostileCase{"LowestAndYear9999", INT_MIN, "9999,12,31,23,59,59"},
        HostileCase{"HighestAndYear1", INT_MAX, "1,1,1,0,0,0"}, HostileCase{"MinusOneAndNoDate", -1, "not a date"},
        HostileCase{"HighestAndYear2999", INT_MAX, "2999,12,31,23,59,59"}),
    [](const ::testing::TestParamInfo<HostileCase>& param) { return std::string(param.param.Name); });

} // namespace
} // namespace Quillmere::Menu::Testing
