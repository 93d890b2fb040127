// The internet check loop over the ping fake: the full wait, the first success, failure and its rest.

#include "tests/client/account/connection/ConnectionFixture.h"
#include "tests/client/account/connection/ScriptedGamePeer.h"

namespace Quillmere::Account::Testing {
namespace {

class InternetCheckTest : public ConnectionFixture {
protected:
    InternetConnectionManager* BuildChecker(std::vector<std::string> targets, int timeoutMilliseconds = 1000) {
        Configure([&](ClientSettings& s) {
            s.PingTargets = std::move(targets);
            s.PingTimeoutMilliseconds = timeoutMilliseconds;
        });
        // The server manager may have built the checker already; either way it runs this configuration.
        InternetConnectionManager* checker = InternetConnectionManager::Build(world.GetWorld());
        checker->Initialize(InternetConnectionManager::DefaultConfiguration());
        world.StepFrame();
        return checker;
    }

    // Pings of the test's own targets (the fixture's default target answers every check).
    std::size_t Pings() const {
        const auto& pinged = pinger.PingedAddresses();
        return static_cast<std::size_t>(std::count_if(pinged.begin(), pinged.end(),
            [](const std::string& address) { return address.rfind("10.", 0) == 0; }));
    }
};

TEST_F(InternetCheckTest, EachPingGetsItsFullTimeAndTheFirstSuccessEndsThePass) {
    pinger.SetResult("10.0.0.1", 20);
    InternetConnectionManager* checker = BuildChecker({"10.0.0.1", "10.0.0.2", "10.0.0.3"});
    EXPECT_TRUE(checker->IsChecking());
    StepSeconds(0.5);
    EXPECT_EQ(pinger.PingedAddresses(), (std::vector<std::string>{"10.0.0.1"}));
    EXPECT_EQ(log.Count("Checking internet by pinging to: 10.0.0.1"), 1);

    // The echo came back at once, yet the pass ends only after the full second, then rests 5 seconds.
    StepSeconds(5.4);
    EXPECT_EQ(Pings(), 1u);
    StepSeconds(0.4);
    EXPECT_EQ(pinger.PingedAddresses(), (std::vector<std::string>{"10.0.0.1", "10.0.0.1"}));
    EXPECT_TRUE(InternetConnectionManager::HasInternetConnection);
}

TEST_F(InternetCheckTest, FailedAndLateEchoesFallThroughToTheNextAddress) {
    pinger.SetResult("10.0.0.1", -1); // failed
    pinger.SetResult("10.0.0.2", 0);  // no round trip counts as failed
    // 10.0.0.3 is held: it is not done when its time is up.
    pinger.SetResult("10.0.0.4", 3);
    BuildChecker({"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5"});
    StepSeconds(4.5);
    EXPECT_EQ(pinger.PingedAddresses(), (std::vector<std::string>{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}));
    EXPECT_TRUE(InternetConnectionManager::HasInternetConnection);
    // A held echo completing after its pass has moved on does not matter any more.
    EXPECT_TRUE(pinger.Complete("10.0.0.3", 5));
}

TEST_F(InternetCheckTest, AFailedPassDropsALiveConnectionAndRestsUntilTheServerConnects) {
    ScriptedGamePeer peer;
    screen = "MainMenu";
    Configure([&](ClientSettings& s) {
        s.ConnectToLocalServer = true;
        s.LocalServerPort = peer.Port();
    });
    ServerManager* manager = BuildManager();
    ASSERT_TRUE(StepUntil([&] { return manager->IsConnectedToServer(); }));
    device.Reachable = false; // keeps the reconnect loop from succeeding while the check rests

    pinger.SetResult("10.0.0.1", -1);
    BuildChecker({"10.0.0.1", "10.0.0.2"}); // 10.0.0.2 is held: never answers
    StepSeconds(2.5);
    EXPECT_FALSE(InternetConnectionManager::HasInternetConnection);
    EXPECT_EQ(log.Count("Disconnected from Server"), 1);
    EXPECT_TRUE(manager->IsReconnecting());
    EXPECT_FALSE(manager->IsConnectedToServer());

    StepSeconds(20);
    EXPECT_EQ(Pings(), 2u);
    EXPECT_EQ(log.Count("Disconnected from Server"), 1);

    // The check rests at its start: the next server connection sets the flag and the next pass begins.
    device.Reachable = true;
    StepSeconds(2.1);
    ASSERT_TRUE(StepUntil([&] { return InternetConnectionManager::HasInternetConnection; }));
    StepSeconds(0.3);
    EXPECT_EQ(Pings(), 3u);
}

TEST_F(InternetCheckTest, InitializeRestartsWithTheNewListFromItsFirstAddress) {
    pinger.SetResult("10.0.0.1", 10);
    InternetConnectionManager* checker = BuildChecker({"10.0.0.1"});
    StepSeconds(0.5);
    ASSERT_EQ(Pings(), 1u);

    pinger.SetResult("10.0.0.7", -1);
    pinger.SetResult("10.0.0.8", 12);
    Models::CheckInternetConnection fromServer;
    fromServer.PingTimeoutMilliseconds = 500;
    fromServer.IPs = std::vector<std::string>{"10.0.0.7", "10.0.0.8"};
    checker->Initialize(fromServer);
    world.StepFrame();
    EXPECT_EQ(pinger.PingedAddresses(), (std::vector<std::string>{"10.0.0.1", "10.0.0.7"}));
    StepSeconds(0.6);
    EXPECT_EQ(pinger.PingedAddresses(), (std::vector<std::string>{"10.0.0.1", "10.0.0.7", "10.0.0.8"}));
    EXPECT_EQ(checker->Configuration().PingTimeoutMilliseconds, 500);
}

TEST_F(InternetCheckTest, AnEmptyListFailsEveryPassAtOnce) {
    InternetConnectionManager* checker = BuildChecker({"10.0.0.1"});
    for (const std::optional<std::vector<std::string>>& list :
         {std::optional<std::vector<std::string>>{}, std::optional<std::vector<std::string>>{std::vector<std::string>{}}}) {
        InternetConnectionManager::HasInternetConnection = true;
        Models::CheckInternetConnection configuration;
        configuration.PingTimeoutMilliseconds = 10000;
        configuration.IPs = list;
        checker->Initialize(configuration);
        StepSeconds(0.3);
        EXPECT_FALSE(InternetConnectionManager::HasInternetConnection);
    }
}

TEST_F(InternetCheckTest, ALaterDuplicateDestroysItself) {
    InternetConnectionManager* first = BuildChecker({"10.0.0.1"});
    auto* second = world.Root().CreateChild("Duplicate")->AddComponent<InternetConnectionManager>();
    (void)second;
    world.StepFrame();
    EXPECT_EQ(InternetConnectionManager::Instance(), first);
    EXPECT_EQ(world.Root().Find("Duplicate"), nullptr);
}

} // namespace
} // namespace Quillmere::Account::Testing
