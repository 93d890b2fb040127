// What one source address can do to the players of another: take its player's seat again and again from many
// connections, hold connections told to update or as many devices, flood idle connections, or create
// accounts without end. The attacker plays from 127.0.0.2, the player from 127.0.0.1.

#include "tests/server/ConnectionFixture.h"
#include "tests/server/ServerProcess.h"

#include "messages/Records.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace Quillmere::Server::Testing {
namespace {

namespace M = Models;
using namespace std::chrono_literals;

constexpr const char* Attacker = "127.0.0.2";
constexpr const char* PlayerAddress = "127.0.0.1";

std::unique_ptr<M::AuthenticateResponse> Authenticate(TestClient& client, const std::string& device,
                                                      const std::string& version = "2.0.0") {
    M::AuthenticateRequest request;
    request.DeviceID = device;
    request.AppVersion = version;
    return client.Call<M::AuthenticateResponse>(request, 2000ms);
}

class SourceLimitsTest : public ConnectionFixture {};

// What the attacker's connections do, each on a connection of its own, before the player comes.
struct CrowdCase {
    const char* Name;
    std::function<void(ServerOptions&)> Adjust;
    // The device and version the attacker's i-th connection authenticates with.
    std::function<std::string(int)> Device;
    const char* Version;
    // How many of the attacker's connections may still be open afterwards, at most.
    std::size_t AttackerKeepsAtMost;
};

class Crowd : public SourceLimitsTest, public ::testing::WithParamInterface<CrowdCase> {};

TEST_P(Crowd, APlayerFromAnotherAddressStillGetsIn) {
    StartServer([](ServerOptions& options) {
        options.AuthTimeoutSeconds = 60;
        options.MaxConnections = 4;
        options.MaxUnauthenticated = 4;
        options.MaxConnectionsPerAddress = 4;
        options.MinimumVersion = "2.0.0";
        if (GetParam().Adjust)
            GetParam().Adjust(options);
    });
    std::vector<std::unique_ptr<TestClient>> attack;
    for (int i = 0; i < 8; ++i) {
        attack.push_back(Connected(Attacker));
        Authenticate(*attack.back(), GetParam().Device(i), GetParam().Version);
    }
    const auto started = std::chrono::steady_clock::now();
    TestClient player;
    ASSERT_TRUE(player.Connect(server->GamePort(), PlayerAddress));
    auto reply = Authenticate(player, "the-player");
    ASSERT_TRUE(reply && reply->PlayerData);
    EXPECT_TRUE(SpeaksForAPlayer(player));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);

    std::size_t open = 0;
    for (auto& connection : attack)
        open += connection->WaitForClose(100ms) ? 0 : 1;
    EXPECT_LE(open, GetParam().AttackerKeepsAtMost);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Crowd,
    ::testing::Values(
        // Each connection takes the seat from the one before; those displaced wait again and make room.
        CrowdCase{"OneDeviceOnEveryConnection", {}, [](int) { return std::string("one-device"); }, "2.0.0", 3},
        // Told to update, a connection stays for the client to show that, but it is not a player.
        CrowdCase{"ConnectionsToldToUpdate", {}, [](int i) { return "old-version-" + std::to_string(i); }, "1.0.0",
                  3},
        // Players all, but one address holds no more than its share.
        CrowdCase{"ManyDevicesFromOneAddress",
                  [](ServerOptions& options) {
                      options.MaxConnections = 6;
                      options.MaxConnectionsPerAddress = 3;
                  },
                  [](int i) { return "many-" + std::to_string(i); }, "2.0.0", 3}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

TEST_F(SourceLimitsTest, AConnectionWhoseSeatWasTakenWaitsAgainAndTimesOut) {
    StartServer([](ServerOptions& options) { options.AuthTimeoutSeconds = 1; });
    auto older = Player("taken-over");
    // Longer than the time-out since it connected: its wait starts again when it loses the seat.
    std::this_thread::sleep_for(1200ms);
    auto newer = Player("taken-over");
    EXPECT_FALSE(SpeaksForAPlayer(*older));
    EXPECT_FALSE(older->WaitForClose(300ms)) << "its time-out began when the seat was taken";
    EXPECT_TRUE(older->WaitForClose(2000ms));
    EXPECT_TRUE(SpeaksForAPlayer(*newer));
}

TEST_F(SourceLimitsTest, IdleConnectionsOfOneAddressMakeRoomForAPlayerOfAnother) {
    StartServer([](ServerOptions& options) {
        options.AuthTimeoutSeconds = 60;
        options.MaxUnauthenticated = 4;
    });
    // The player is the oldest connection waiting, and takes its time to authenticate.
    auto player = Connected(PlayerAddress);
    ASSERT_TRUE(Answers(*player));
    std::vector<std::unique_ptr<TestClient>> idle;
    for (int i = 0; i < 12; ++i) {
        idle.push_back(Connected(Attacker));
        ASSERT_TRUE(Answers(*idle.back()));
    }
    auto reply = Authenticate(*player, "patient-player");
    ASSERT_TRUE(reply && reply->PlayerData) << "the flood lost its own connections, not the player's";
    std::size_t open = 0;
    for (auto& connection : idle)
        open += connection->WaitForClose(100ms) ? 0 : 1;
    EXPECT_EQ(open, 3u) << "the newest of the flood stay, within the share";
}

// New devices authenticating from one address, against the server started with the flags given.
struct AccountLimitCase {
    const char* Name;
    std::vector<std::string> Flags;
    int NewDevices;
    int ExpectedIn;
};

class AccountLimit : public ::testing::TestWithParam<AccountLimitCase> {};

TEST_P(AccountLimit, OneAddressCreatesAccountsOnlyAsFastAsAllowed) {
    TemporaryDirectory folder;
    ServerProcess process(folder.Path(), folder.Path() / "accounts.sqlite3", GetParam().Flags);
    ASSERT_NE(process.Port(), 0) << process.Output();
    int in = 0;
    for (int i = 0; i < GetParam().NewDevices; ++i) {
        TestClient client;
        ASSERT_TRUE(client.Connect(process.Port(), Attacker));
        auto reply = Authenticate(client, "script-" + std::to_string(i));
        ASSERT_TRUE(reply);
        if (reply->RequestValidityState == M::RequestValidityState::Valid && reply->PlayerData)
            ++in;
    }
    EXPECT_EQ(in, GetParam().ExpectedIn);

    // A device that has an account still signs in from there, and a new player elsewhere still gets one.
    TestClient known;
    ASSERT_TRUE(known.Connect(process.Port(), Attacker));
    auto again = Authenticate(known, "script-0");
    ASSERT_TRUE(again && again->PlayerData);
    TestClient elsewhere;
    ASSERT_TRUE(elsewhere.Connect(process.Port(), PlayerAddress));
    auto fresh = Authenticate(elsewhere, "first-run");
    ASSERT_TRUE(fresh && fresh->PlayerData);

    EXPECT_EQ(process.Stop(SIGTERM), 0);
    const std::string output = process.Output();
    const bool refused = GetParam().ExpectedIn < GetParam().NewDevices;
    std::size_t lines = 0;
    for (std::size_t at = output.find("New accounts from 127.0.0.2 refused"); at != std::string::npos;
         at = output.find("New accounts from 127.0.0.2 refused", at + 1))
        ++lines;
    EXPECT_EQ(lines, refused ? 1u : 0u) << "said once, not once per refusal";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccountLimit,
    ::testing::Values(AccountLimitCase{"ThreeAMinute", {"--accounts-per-minute", "3"}, 6, 3},
                      AccountLimitCase{"LiftedForTests", {"--accounts-per-minute", "3", "--no-account-limit"}, 30, 30}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

} // namespace
} // namespace Quillmere::Server::Testing
