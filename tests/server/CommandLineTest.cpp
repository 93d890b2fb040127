// The quillmere-server executable takes the command line that scripts and users rely on, and refuses bad usage
// with exit code 2 and one line on standard error.

#include "tests/server/ServerProcess.h"
#include "tests/server/TestClient.h"
#include "tests/server/TestSupport.h"

#include "messages/Records.h"
#include "server/ServerDateTime.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <csignal>
#include <thread>

namespace Quillmere::Server::Testing {
namespace {

namespace M = Models;

// Two of the flags show in what the server does, the bot's seat and the 47 s match. The others
// need only be accepted, as a refused command line leaves Port() at 0.
TEST(CommandLineTest, DocumentedFlagsStartAWorkingServer) {
    TemporaryDirectory folder;
    ServerProcess server(folder.Path(), folder.Path() / "flags.sqlite3",
                         {"--match-seconds", "47", "--bot-after", "0", "--seed", "11", "--max-connections-per-address",
                          "100", "--max-outbox-mib", "64", "--max-http-connections", "50"});
    // Nothing below can work without a port, so the test ends here and prints the server's own
    // output as the reason.
    ASSERT_NE(server.Port(), 0) << server.Output();
    ASSERT_NE(server.HttpPort(), 0);

    httplib::Client http("127.0.0.1", server.HttpPort());
    for (const char* path : {"/AppServer/Quillmere/index.php", "/wordpress/AppServer/Quillmere/index.php"}) {
        auto answer = http.Get(path);
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->status, 200);
        // With exceptions off, a body that is not JSON gives a discarded value. That fails the
        // object check below and prints the body, where a throw would hide it.
        const auto list = nlohmann::json::parse(answer->body, nullptr, false);
        ASSERT_TRUE(list.is_object()) << answer->body;
        // The list has to name the game port, which differs from the HTTP port that served it.
        EXPECT_EQ(list["IP"], nlohmann::json::array({"127.0.0.1:" + std::to_string(server.Port())}));
    }

    TestClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    M::AuthenticateRequest authenticate;
    authenticate.DeviceID = "command-line-device";
    ASSERT_TRUE(client.Call<M::AuthenticateResponse>(authenticate));
    M::FindMatchRequest find;
    find.BoosterID = 1;
    ASSERT_EQ(client.Call<M::FindMatchResponse>(find)->Result, M::FindMatchResponseResult::OK);
    // --bot-after 0 seats the computer opponent at once; --match-seconds sets the clock.
    auto start = client.WaitEvent<M::MatchStartEvent>();
    ASSERT_TRUE(start && start->RoomPlayers);
    // Only one client looks for a match, so the other seat can be filled by nobody but a bot. A
    // room with a single player makes at(1) throw instead of reading past the end.
    EXPECT_TRUE(start->RoomPlayers->at(1).IsBot());
    const auto begins = ServerDateTime::Parse(start->MatchStartDateTimeString.value_or(""));
    const auto ends = ServerDateTime::Parse(start->MatchEndDateTimeString.value_or(""));
    ASSERT_TRUE(begins && ends);
    // Both times come from the server's event, so neither a slow test run nor the test's own clock
    // changes the difference. A match that begins at second 1000 must end at 1047.
    EXPECT_EQ(*ends - *begins, 47);

    EXPECT_EQ(server.Stop(SIGINT), 0) << server.Output();
}

// The testing flags shape what a new account holds: trophies that open road steps and trophy unlocks, and a
// free booster due after seconds rather than minutes.
TEST(CommandLineTest, TestingFlagsShapeANewAccount) {
    TemporaryDirectory folder;
    // The booster list holds pairs of id and count: 1:3,2:0 asks for three of booster 1 and none
    // of booster 2.
    ServerProcess server(folder.Path(), folder.Path() / "testing.sqlite3",
                         {"--starting-trophies", "60", "--starting-boosters", "1:3,2:0", "--free-booster-seconds", "8"});
    ASSERT_NE(server.Port(), 0) << server.Output();
    TestClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    M::AuthenticateRequest authenticate;
    authenticate.DeviceID = "testing-flags-device";
    // Taken before the account exists, so that it can serve as the lower bound for the free
    // booster's due time.
    const UnixSeconds before = std::time(nullptr);
    ASSERT_TRUE(client.Call<M::AuthenticateResponse>(authenticate));
    const auto data = client.Call<M::GetPlayerDataResponse>(M::GetPlayerDataRequest{});
    ASSERT_TRUE(data && data->PlayerData && data->PlayerData->PlayerBoostersData);
    EXPECT_EQ(data->PlayerData->Trophy, 60);
    const auto& road = data->PlayerData->PlayerProgressionRewards.value();
    // Indexing a vector does not check the range, so the size is asserted before the three steps
    // are read.
    ASSERT_GE(road.size(), 3u);
    // 60 trophies lie between the second and third steps, so the first two can be claimed and the
    // third cannot.
    EXPECT_EQ(road[0].PlayerProgressionRewardStatus, M::PlayerProgressionRewardStatus::CanClaim); // 25
    EXPECT_EQ(road[1].PlayerProgressionRewardStatus, M::PlayerProgressionRewardStatus::CanClaim); // 50
    EXPECT_EQ(road[2].PlayerProgressionRewardStatus, M::PlayerProgressionRewardStatus::CantClaim); // 100
    // Stays empty when booster 2 is not listed or carries no time; the assertion after the loop
    // catches both.
    std::optional<std::string> freeAt;
    bool holdsTrophyBooster = false;
    for (const auto& held : data->PlayerData->PlayerBoostersData->UnlockedBoosters.value()) {
        if (held.BoosterID == 2)
            freeAt = held.NextAvailableForFreeDateTimeString;
        // The flag keeps an earlier match, whatever boosters follow in the list.
        holdsTrophyBooster = holdsTrophyBooster || held.BoosterID == 3; // unlocked at 50 trophies
    }
    EXPECT_TRUE(holdsTrophyBooster);
    ASSERT_TRUE(freeAt);
    const auto due = ServerDateTime::Parse(*freeAt);
    ASSERT_TRUE(due);
    // The exact second of creation is unknown, so the due time is held between two bounds. With
    // before at 1000 and the clock now at 1001, it may be 1008 or 1009.
    EXPECT_GE(*due, before + 8);
    EXPECT_LE(*due, static_cast<UnixSeconds>(std::time(nullptr)) + 8);

    M::GetFreeBoosterRequest free;
    free.BoosterID = 2;
    // At once after creation the booster is about 8 s away, more than the 5 s of tolerance cover.
    EXPECT_EQ(client.Call<M::GetFreeBoosterResponse>(free)->Result, M::GetFreeBoosterResponseResult::NotAvailable);
    // The server forgives a client clock up to AccountBook::ClockTolerance (5 s) ahead, so 8 s become 3.
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    // For an account made at second 1000 the booster is due at 1008. After the wait it is at least
    // 1003, and 5 s of tolerance reach 1008. The extra 100 ms keep the wait from ending just
    // short.
    EXPECT_EQ(client.Call<M::GetFreeBoosterResponse>(free)->Result, M::GetFreeBoosterResponseResult::OK);
    EXPECT_EQ(server.Stop(SIGINT), 0) << server.Output();
}

struct BadUsage {
    // Becomes the last part of the test's name, so it must be unique and hold only characters
    // GoogleTest accepts there.
    const char* Name;
    std::vector<std::string> Arguments;
};

// Adds nothing of its own; TEST_P needs a fixture class that carries the parameter.
class BadUsageTest : public ::testing::TestWithParam<BadUsage> {};

TEST_P(BadUsageTest, ExitsWithTwoAndOneLine) {
    TemporaryDirectory folder;
    ServerProcess server(folder.Path(), folder.Path() / "unused.sqlite3", GetParam().Arguments);
    // Port 0 shows that the process gave up before it served anyone, and the exit code then tells
    // bad usage from other failures.
    EXPECT_EQ(server.Port(), 0);
    EXPECT_EQ(server.ExitCode(), 2) << server.Output();
    const std::string output = server.Output();
    // Counting line ends catches both a longer usage text and a message without its final newline.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_TRUE(output.starts_with("quillmere-server: ")) << output;
}

// Each case has a single mistake, so the refusal can come from nothing else. 70000 is a number but
// above 65535, the highest port, and 1:2,x:1 starts with a good pair, so the later pairs must be
// checked too.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadUsageTest,
    ::testing::Values(BadUsage{"PortNotANumber", {"--port", "game"}},
                      BadUsage{"PortTooLarge", {"--port", "70000"}},
                      BadUsage{"MatchTooShort", {"--match-seconds", "1"}},
                      BadUsage{"NegativeBotWait", {"--bot-after", "-1"}},
                      BadUsage{"SeedNotANumber", {"--seed", "lucky"}},
                      BadUsage{"UnknownFlag", {"--turbo"}},
                      BadUsage{"UnknownSyncMode", {"--db-sync", "sometimes"}},
                      BadUsage{"StartingBoosterWithoutCount", {"--starting-boosters", "3"}},
                      BadUsage{"StartingBoosterNotANumber", {"--starting-boosters", "1:2,x:1"}},
                      BadUsage{"StartingBoosterNegativeCount", {"--starting-boosters", "2:-1"}},
                      BadUsage{"StartingTrophiesNegative", {"--starting-trophies", "-5"}},
                      BadUsage{"FreeBoosterSecondsNotANumber", {"--free-booster-seconds", "soon"}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

} // namespace
} // namespace Quillmere::Server::Testing
