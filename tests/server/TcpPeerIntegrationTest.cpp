// The client's own transport against the server: the frames, ids and events agree end to end.

#include "tests/server/TestSupport.h"

#include "client/transport/TcpPeer.h"
#include "messages/Records.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace Quillmere::Server::Testing {
namespace {

namespace M = Models;
using namespace std::chrono_literals;

// What the peer's threads report, for the test thread to wait on.
struct Inbox {
    std::mutex mutex;
    std::condition_variable changed;
    bool connected = false;
    std::shared_ptr<const M::MatchStartEvent> start;
    std::shared_ptr<const M::MatchEndEvent> end;

    template <class Condition>
    bool WaitFor(Condition condition) {
        std::unique_lock lock(mutex);
        // The condition is evaluated with the mutex held, so it may read the fields directly. The
        // result is its final value, false if it still does not hold after 10 seconds.
        return changed.wait_for(lock, 10s, condition);
    }
    void Update(const std::function<void()>& change) {
        {
            // The change happens under the lock so that a waiter cannot miss it between testing
            // its condition and going to sleep; the notification follows once the lock is free.
            std::lock_guard lock(mutex);
            change();
        }
        changed.notify_all();
    }
};

// Turns the peer's callback request into a blocking call. Null comes back after 10 seconds without
// an answer, and also when the callback brings no reply, as its error argument is ignored.
template <class Reply, class Request>
std::shared_ptr<Reply> Ask(Networking::TcpPeer& peer, const Request& request) {
    // Shared with the callback, which may still run after a timed-out wait has returned.
    struct Slot {
        std::mutex mutex;
        std::condition_variable arrived;
        bool done = false;
        std::shared_ptr<Reply> reply;
    };
    auto slot = std::make_shared<Slot>();
    peer.Request<Request, Reply>(request, [slot](std::shared_ptr<M::ErrorMessage>, std::shared_ptr<Reply> reply) {
        std::lock_guard lock(slot->mutex);
        slot->reply = std::move(reply);
        slot->done = true;
        slot->arrived.notify_all();
    });
    std::unique_lock lock(slot->mutex);
    // The done flag covers a callback that ran before this wait began, and it ends the wait even
    // when the reply is null.
    slot->arrived.wait_for(lock, 10s, [&] { return slot->done; });
    return slot->reply;
}

TEST(TcpPeerIntegrationTest, ClientTransportPlaysThroughAMatchStartAndEnd) {
    TemporaryDirectory folder;
    ServerOptions options = LoopbackOptions(folder.Path());
    // Only one client joins, so the second seat has to go to a bot, which the check on the second
    // player confirms.
    options.BotAfterSeconds = 0;
    RunningServer server(options);
    ASSERT_TRUE(server.Started());

    // Declared before the peer, and so destroyed after it, because the peer's handlers hold
    // references to it.
    Inbox inbox;
    Networking::TcpPeer peer;
    // The handlers are in place before Connect, so neither the connection nor an early event can
    // slip past them.
    peer.OnConnect.Add([&] { inbox.Update([&] { inbox.connected = true; }); });
    peer.Subscribe<M::MatchStartEvent>(
        [&](std::shared_ptr<const M::MatchStartEvent> event) { inbox.Update([&] { inbox.start = event; }); });
    peer.Subscribe<M::MatchEndEvent>(
        [&](std::shared_ptr<const M::MatchEndEvent> event) { inbox.Update([&] { inbox.end = event; }); });
    peer.Connect("127.0.0.1", server.GamePort(), 2000);
    ASSERT_TRUE(inbox.WaitFor([&] { return inbox.connected; }));

    auto ping = Ask<M::PingResponse>(peer, M::PingRequest{});
    ASSERT_TRUE(ping);
    EXPECT_FALSE(ping->HasConnection);

    M::AuthenticateRequest authenticate;
    authenticate.DeviceID = "transport-device";
    auto authenticated = Ask<M::AuthenticateResponse>(peer, authenticate);
    ASSERT_TRUE(authenticated);
    EXPECT_EQ(authenticated->Result, M::AuthenticateResponseResult::OK);

    M::FindMatchRequest find;
    find.BoosterID = 1;
    auto found = Ask<M::FindMatchResponse>(peer, find);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Result, M::FindMatchResponseResult::OK);
    ASSERT_TRUE(inbox.WaitFor([&] { return inbox.start != nullptr; }));
    {
        // The events arrive on the peer's threads, so the test takes the mutex to read them as
        // well.
        std::lock_guard lock(inbox.mutex);
        EXPECT_EQ(inbox.start->RoomPlayers->at(0).RoomPlayerInfo->PlayerID, authenticated->PlayerData->PlayerID);
        EXPECT_TRUE(inbox.start->RoomPlayers->at(1).IsBot());
    }

    // Resigning ends the match at once from this side, and the end event must then report a loss.
    ASSERT_TRUE(Ask<M::ResignResponse>(peer, M::ResignRequest{}));
    ASSERT_TRUE(inbox.WaitFor([&] { return inbox.end != nullptr; }));
    // As the last local, this lock is released before the peer is destroyed, so a handler still
    // waiting for the mutex can finish.
    std::lock_guard lock(inbox.mutex);
    EXPECT_EQ(inbox.end->Result, M::GameResult::Lose);
}

} // namespace
} // namespace Quillmere::Server::Testing
