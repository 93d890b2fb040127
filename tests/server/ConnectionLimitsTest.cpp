// What keeps connections from holding the server: the time-outs before authentication and on incomplete
// frames, the share of the cap left to connections that have not authenticated, accepting again after running
// out of file descriptors, and a flooding client that does not delay anyone else.

#include "tests/server/ConnectionFixture.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/LogCapture.h"

#include "messages/Frame.h"
#include "messages/Records.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace Quillmere::Server::Testing {
namespace {

namespace M = Models;
using namespace std::chrono_literals;

class ConnectionLimitsTest : public ConnectionFixture {};

// What a connection does for 1.8 s with the time-outs at 1 s, and whether the server has closed it by then.
struct IdleCase {
    const char* Name;
    bool Authenticate;
    // Called every 200 ms with the step number.
    std::function<void(TestClient&, int step)> Act;
    bool Closed;
};

class Idle : public ConnectionLimitsTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(Idle, TimeOutsCloseConnectionsThatHoldTheServer) {
    StartServer();
    std::unique_ptr<TestClient> client = GetParam().Authenticate ? Player("idle-device") : Connected();
    bool closed = false;
    for (int step = 0; step < 9 && !closed; ++step) {
        GetParam().Act(*client, step);
        closed = client->WaitForClose(200ms);
    }
    EXPECT_EQ(closed, GetParam().Closed);
    if (!closed) {
        EXPECT_TRUE(Answers(*client));
    }
}

std::vector<std::uint8_t> PingBytes() {
    std::vector<std::uint8_t> frame;
    M::PingRequest ping;
    M::AppendFrame(frame, 100, &ping);
    return frame;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Idle,
    ::testing::Values(
        IdleCase{"SilentBeforeAuthenticating", false, [](TestClient&, int) {}, true},
        IdleCase{"PingingBeforeAuthenticating", false,
                 [](TestClient& client, int) { client.Call<M::PingResponse>(M::PingRequest{}, 500ms); }, true},
        IdleCase{"SilentAfterAuthenticating", true, [](TestClient&, int) {}, false},
        IdleCase{"HalfAFrame", true,
                 [](TestClient& client, int step) {
                     const std::vector<std::uint8_t> bytes = PingBytes();
                     if (step == 0)
                         client.SendBytes(std::span(bytes).first(6));
                 },
                 true},
        IdleCase{"OneByteOfAFrameAtATime", true,
                 [](TestClient& client, int step) {
                     const std::vector<std::uint8_t> bytes = PingBytes();
                     if (static_cast<std::size_t>(step) + 1 < bytes.size())
                         client.SendBytes(std::span(bytes).subspan(static_cast<std::size_t>(step), 1));
                 },
                 true}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

TEST_F(ConnectionLimitsTest, ConnectionsThatDoNotAuthenticateCannotFillTheServer) {
    StartServer([](ServerOptions& options) {
        options.AuthTimeoutSeconds = 60;
        options.MaxConnections = 6;
        options.MaxUnauthenticated = 3;
    });
    std::vector<std::unique_ptr<TestClient>> silent;
    for (int i = 0; i < 5; ++i) {
        silent.push_back(Connected());
        // Each is accepted before the next comes.
        ASSERT_TRUE(Answers(*silent.back()));
    }
    EXPECT_TRUE(silent[0]->WaitForClose(1000ms) && silent[1]->WaitForClose(1000ms)) << "the oldest made room";
    EXPECT_TRUE(Answers(*silent[4]));

    // Players still get in, up to the whole cap.
    std::vector<std::unique_ptr<TestClient>> players;
    for (int i = 0; i < 6; ++i)
        players.push_back(Player("capped-" + std::to_string(i)));
    for (auto& player : players)
        EXPECT_TRUE(Answers(*player));
    EXPECT_TRUE(silent[4]->WaitForClose(1000ms));

    // Past the cap with nobody left to make room, a newcomer is turned away.
    auto refused = Connected();
    EXPECT_TRUE(refused->WaitForClose(2000ms));
    EXPECT_TRUE(Answers(*players[0]));
}

TEST_F(ConnectionLimitsTest, TheOpenFileLimitIsRaisedAndSaidInOneLine) {
    TestSupport::LogCapture log;
    StartServer();
    EXPECT_EQ(log.CountStartingWith("Open files: up to "), 1);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    EXPECT_EQ(limit.rlim_cur, limit.rlim_max);
}

TEST_F(ConnectionLimitsTest, OutOfFileDescriptorsTheServerWaitsSaysSoOnceAndAcceptsAgain) {
    ServerProcess process(folder.Path(), folder.Path() / "descriptors.sqlite3", {"--no-http"});
    ASSERT_NE(process.Port(), 0) << process.Output();
    TestClient first;
    ASSERT_TRUE(first.Connect(process.Port()));
    ASSERT_TRUE(Answers(first));
    // Lets the server finish with that request (the reply reaches the client before the request is let go).
    // While it has no descriptor to spare, the sanitizer builds cannot check a call they have not seen yet.
    std::this_thread::sleep_for(200ms);

    // The server may open no more files: the next connection waits in its listen queue.
    rlimit saved{};
    ASSERT_EQ(::prlimit(process.Pid(), RLIMIT_NOFILE, nullptr, &saved), 0);
    // The limit bounds descriptor numbers, so it goes down to the lowest number not in use.
    std::set<rlim_t> used;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(process.Pid()) + "/fd"))
        used.insert(std::stoul(entry.path().filename().string()));
    rlimit tight = saved;
    tight.rlim_cur = 0;
    while (used.contains(tight.rlim_cur))
        ++tight.rlim_cur;
    ASSERT_EQ(::prlimit(process.Pid(), RLIMIT_NOFILE, &tight, nullptr), 0);
    TestClient waiting;
    ASSERT_TRUE(waiting.Connect(process.Port()));
    std::this_thread::sleep_for(700ms);
    ASSERT_EQ(::prlimit(process.Pid(), RLIMIT_NOFILE, &saved, nullptr), 0);

    EXPECT_TRUE(Answers(waiting)) << "accepted once descriptors were free again";
    EXPECT_TRUE(Answers(first));
    // Stopped, so that every line of its log has reached the file.
    EXPECT_EQ(process.Stop(SIGTERM), 0);
    const std::string output = process.Output();
    const auto count = [&output](std::string_view text) {
        int found = 0;
        for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(count("Cannot accept connections (Too many open files)"), 1) << output;
    EXPECT_EQ(count("Accepting connections again"), 1) << output;
}

TEST_F(ConnectionLimitsTest, AtALowOpenFileLimitIdleHttpConnectionsLeaveTheGamePortOpen) {
    ServerProcess process(folder.Path(), folder.Path() / "low-limit.sqlite3", {}, 200);
    ASSERT_NE(process.Port(), 0) << process.Output();
    // Nearly as many idle HTTP connections as the process may open files.
    std::vector<std::unique_ptr<TestClient>> idle;
    for (int i = 0; i < 184; ++i) {
        idle.push_back(std::make_unique<TestClient>());
        ASSERT_TRUE(idle.back()->Connect(process.HttpPort()));
        ASSERT_TRUE(idle.back()->SendBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>("GET /json HTTP/1.1\r\n"), 20)));
    }
    std::this_thread::sleep_for(200ms);
    TestClient player;
    ASSERT_TRUE(player.Connect(process.Port()));
    M::AuthenticateRequest request;
    request.DeviceID = "low-limit-player";
    auto reply = player.Call<M::AuthenticateResponse>(request, 3000ms);
    ASSERT_TRUE(reply && reply->PlayerData) << process.Output();
    // And the server list still answers: the newcomer takes the place of the longest waiting.
    TestClient list;
    ASSERT_TRUE(list.Connect(process.HttpPort()));
    const std::string_view get = "GET /json HTTP/1.1\r\nConnection: close\r\n\r\n";
    ASSERT_TRUE(list.SendBytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(get.data()), get.size())));
    std::string answer;
    list.ReadRaw(answer, 3000ms);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
}

TEST_F(ConnectionLimitsTest, AFloodingClientDelaysNeitherPlayersNorNewcomers) {
    StartServer();
    auto flooder = Player("flooder");
    auto steady = Player("steady");
    // Thousands of writes in one burst, far more than one turn or one read takes.
    std::vector<std::uint8_t> burst;
    for (int i = 0; i < 3000; ++i) {
        M::ChangeAvatarRequest avatar;
        avatar.AvatarID = 1 + i % 2;
        M::AppendFrame(burst, 100 + i, &avatar);
    }
    std::thread sender([&] { flooder->SendBytes(burst); });
    std::this_thread::sleep_for(50ms);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(Answers(*steady));
    auto newcomer = Player("newcomer");
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s) << "served between the flood's requests";
    EXPECT_FALSE(flooder->ReadReplyIds(3000, 20s).size() < 3000) << "and the flood is answered in full";
    sender.join();
}

} // namespace
} // namespace Quillmere::Server::Testing
