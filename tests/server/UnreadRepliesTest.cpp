// Clients that ask and never read: what the server holds for them stays bounded, for each connection and for
// all of them together, while a client that reads is served as before.

#include "tests/server/ConnectionFixture.h"
#include "tests/support/LogCapture.h"

#include "messages/Frame.h"
#include "messages/Records.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Quillmere::Server::Testing {
namespace {

namespace M = Models;
using namespace std::chrono_literals;

// Replies of a full leaderboard (50 players of some 30 bytes a row), to a client with a small receive buffer:
// 16,000 of them are well past the socket buffers and past what one connection may hold; 2,500 are past the
// buffers only.
constexpr int ManyRequests = 16000;
constexpr int SomeRequests = 2500;

class UnreadRepliesTest : public ConnectionFixture {
protected:
    void StartWithBoard(const std::function<void(ServerOptions&)>& adjust = {}) {
        StartServer([&](ServerOptions& options) {
            options.AuthTimeoutSeconds = 60;
            options.NewAccountsPerAddressPerMinute = 0;
            if (adjust)
                adjust(options);
        });
        // A full leaderboard makes every reply a few kilobytes.
        for (int i = 0; i < 50; ++i)
            Player("board-" + std::to_string(i));
    }

    // Authenticates, then sends every request in one go and reads nothing.
    std::unique_ptr<TestClient> NonReader(const std::string& device, int requests) {
        auto client = std::make_unique<TestClient>();
        client->LimitReceiveBuffer(64 * 1024);
        EXPECT_TRUE(client->Connect(server->GamePort()));
        M::AuthenticateRequest authenticate;
        authenticate.DeviceID = device;
        EXPECT_TRUE(client->Call<M::AuthenticateResponse>(authenticate));
        std::vector<std::uint8_t> burst;
        const M::GetLeaderboardsRequest request;
        for (int i = 0; i < requests; ++i)
            M::AppendFrame(burst, client->NextId() + i, &request);
        EXPECT_TRUE(client->SendBytes(burst));
        return client;
    }
};

TEST_F(UnreadRepliesTest, AClientThatDoesNotReadIsAnsweredOnceItReadsInsteadOfBeingBuffered) {
    StartWithBoard();
    auto silent = NonReader("never-reads", ManyRequests);
    // Long enough for the server to answer them all, were it to go on answering a client that does not read.
    std::this_thread::sleep_for(5s);
    auto steady = Player("reads");
    EXPECT_TRUE(Answers(*steady));
    // Every reply comes once it reads: the server waited instead of holding them all or cutting it off.
    EXPECT_EQ(silent->ReadReplyIds(ManyRequests, 60s).size(), static_cast<std::size_t>(ManyRequests));
    EXPECT_TRUE(Answers(*silent));
}

TEST_F(UnreadRepliesTest, PastTheServersWholeAllowanceTheConnectionHoldingTheMostIsClosed) {
    TestSupport::LogCapture log;
    StartWithBoard([](ServerOptions& options) { options.MaxOutboxMebibytes = 2; });
    constexpr int Silent = 12;
    std::vector<std::unique_ptr<TestClient>> silent;
    for (int i = 0; i < Silent; ++i)
        silent.push_back(NonReader("silent-" + std::to_string(i), SomeRequests));
    std::this_thread::sleep_for(2s);
    auto steady = Player("reads");
    EXPECT_TRUE(Answers(*steady));
    int closed = 0;
    for (auto& client : silent)
        if (client->ReadReplyIds(SomeRequests, 30s).size() < static_cast<std::size_t>(SomeRequests))
            ++closed;
    EXPECT_GE(closed, 1) << "the server held more than it allows";
    EXPECT_EQ(log.CountStartingWith("Unread replies past 2 MiB in all: closing "), closed);
    EXPECT_LT(closed, Silent) << "only as many as needed are closed";
}

} // namespace
} // namespace Quillmere::Server::Testing
