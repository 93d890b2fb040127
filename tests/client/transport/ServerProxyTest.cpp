// The proxy: its main-thread queue and drain, the frame system that drains it, connection notifications,
// typed requests and events, and the ping that precedes requests on the match screen.

#include "client/transport/ProxyPump.h"
#include "client/transport/ServerProxy.h"
#include "engine/scene/FrameWake.h"
#include "engine/scene/Screens.h"
#include "engine/testing/HeadlessWorld.h"
#include "messages/Records.h"
#include "tests/client/transport/LoopbackServer.h"
#include "tests/client/transport/Waiting.h"

#include <gtest/gtest.h>

#include <asio.hpp>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Quillmere::Networking::Testing {
namespace {

using Models::FindMatchRequest;
using Models::FindMatchResponse;
using Models::PingRequest;
using Models::PingResponse;

// Opens the protected surface the way the client request layer uses it.
class TestProxy : public ServerProxy {
public:
    using ServerProxy::Enqueue;
    using ServerProxy::Peer;
    using ServerProxy::ServerProxy;

    // Callers name both types, because neither a lambda nor nullptr gives the compiler anything to
    // deduce TRes from.
    template <class TArgs, class TRes>
    void Ask(const TArgs& args, SuccessCallback<TRes> onSucceeded, FailureCallback onFailed = nullptr) {
        Request(args, std::move(onSucceeded), std::move(onFailed));
    }

    template <class T>
    void Listen(EventHandler<T> cb) {
        Subscribe<T>(std::move(cb));
    }
};

FindMatchRequest FindMatch(std::int32_t boosterId) {
    FindMatchRequest request;
    request.BoosterID = boosterId;
    return request;
}

// A reply carries the negated id of its request: -1 answers request 1 and -2 answers request 2.
// Events use id 0.
std::vector<std::uint8_t> PingReply(std::int32_t id, bool hasConnection) {
    PingResponse reply;
    reply.HasConnection = hasConnection;
    return MessageFrame(id, &reply);
}

std::vector<std::uint8_t> FindMatchReply(std::int32_t id, Models::FindMatchResponseResult result) {
    FindMatchResponse reply;
    reply.Result = result;
    return MessageFrame(id, &reply);
}

// Runs a proxy against a real loopback server, with the test's thread playing the main thread.
// Callbacks are recorded through Call, which also checks the thread, and they run only when a test
// calls Update, directly or through PumpUntilCalled. Tests change screens by assigning the screen
// member.
class ServerProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both hooks are static and shared by all proxies, so the previous ones are kept and put
        // back after the test.
        savedScreenName = ServerProxy::ActiveScreenName;
        savedConnectionLost = ServerProxy::ConnectionLostHook;
        ServerProxy::ActiveScreenName = [this] { return screen; };
        ServerProxy::ConnectionLostHook = [this] { Call("connection lost"); };
    }

    void TearDown() override {
        // The proxy goes first, while the hooks that refer to this fixture are still in place and
        // the fixture's members are still alive.
        proxy.reset();
        ServerProxy::ActiveScreenName = savedScreenName;
        ServerProxy::ConnectionLostHook = savedConnectionLost;
    }

    // Records a callback; fails the test when it runs on any thread but the test's own.
    void Call(const std::string& what) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread) << what << " ran on a network thread";
        calls.push_back(what);
    }

    bool Called(const std::string& what) const {
        return std::find(calls.begin(), calls.end(), what) != calls.end();
    }

    // Drains every frame, as the owner does, until what has been called.
    bool PumpUntilCalled(const std::string& what) {
        // Each poll has to call Update itself: callbacks wait in the queue until a drain, so
        // waiting alone would never see one run.
        return WaitUntil([&] {
            proxy->Update();
            return Called(what);
        });
    }

    // Leaves "connected" as the first entry in calls, which is why the expected lists of later
    // tests begin with it.
    void ConnectProxy() {
        proxy->OnConnected.Add([this] { Call("connected"); });
        proxy->Connect();
        ASSERT_TRUE(PumpUntilCalled("connected"));
        ASSERT_TRUE(proxy->IsConnected);
        // The client can see its connection before the server has accepted it. Waiting for the
        // server's side as well means that a test may write or close right away.
        ASSERT_TRUE(server.WaitForClient(WaitLimit));
    }

    // Waits without draining, so a test can look at the state in which work is queued but has not
    // run yet.
    bool WaitForQueued(std::size_t count) {
        return WaitUntil([&] { return proxy->QueuedCallbacks() >= count; });
    }

    LogCapture log;
    LoopbackServer server;
    Journal journal;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> calls;
    std::string screen = "MainMenu";
    // Needs the server's port, so it must be declared after the server. Members are destroyed in
    // reverse order, so the proxy is also gone before the server, the journal and the list its
    // callbacks write to.
    std::unique_ptr<TestProxy> proxy = std::make_unique<TestProxy>("127.0.0.1", server.Port());

    std::function<std::string()> savedScreenName;
    std::function<void()> savedConnectionLost;
};

// ---- The drain ----------------------------------------------------------------------------------------

TEST_F(ServerProxyTest, WorkQueuedDuringADrainRunsInThatDrainAfterTheRest) {
    // The queue starts as a, b. Running a puts c behind b, and running c puts d behind that, so
    // one Update runs all four in this order.
    proxy->Enqueue([this] {
        Call("a");
        proxy->Enqueue([this] {
            Call("c");
            proxy->Enqueue([this] { Call("d"); });
        });
    });
    proxy->Enqueue([this] { Call("b"); });
    proxy->Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(proxy->QueuedCallbacks(), 0u);

    // A second Update finds nothing, so the nested work was not left over or queued twice.
    proxy->Update();
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(ServerProxyTest, WorkQueuedByANetworkThreadDuringADrainWaitsForTheNextUpdate) {
    // Otherwise a server that keeps sending would keep the main thread inside one Update.
    proxy->Enqueue([this] {
        Call("a");
        // The thread is joined before the next line, so its work is queued ahead of "from the
        // drain" and still runs after it. What decides is the thread that queues the work, not its
        // place in the queue.
        std::thread([this] { proxy->Enqueue([this] { Call("from the network"); }); }).join();
        proxy->Enqueue([this] { Call("from the drain"); });
    });
    proxy->Enqueue([this] { Call("b"); });
    proxy->Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "from the drain"}));
    // The network's work is still counted as queued, so it is put off and not lost.
    EXPECT_EQ(proxy->QueuedCallbacks(), 1u);

    proxy->Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "from the drain", "from the network"}));
    EXPECT_EQ(proxy->QueuedCallbacks(), 0u);
}

TEST_F(ServerProxyTest, AThrowingCallbackIsLoggedAndTheRestStillRunOnce) {
    proxy->Enqueue([this] { Call("a"); });
    proxy->Enqueue([] { throw std::runtime_error("boom"); });
    proxy->Enqueue([this] { Call("b"); });
    proxy->Update();
    // The second Update would run the failing callback again, or repeat its neighbours, if the
    // first had left them in the queue. One log line and one entry each show that it did not.
    proxy->Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(log.Count("ServerProxy callback failed: boom"), 1);
}

TEST_F(ServerProxyTest, AnUpdateFromInsideACallbackLeavesTheWorkToTheRunningDrain) {
    proxy->Enqueue([this] {
        Call("a");
        // The inner call must not start a again or lead to b running twice. Each appears exactly
        // once, in the order queued.
        proxy->Update();
    });
    proxy->Enqueue([this] { Call("b"); });
    proxy->Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(ServerProxyTest, ACallbackMayDestroyTheProxy) {
    proxy->Enqueue([this] {
        Call("a");
        // The proxy is freed while its own Update is still on the stack. Update has to notice
        // this, touch no member afterwards and drop b.
        proxy.reset();
    });
    proxy->Enqueue([this] { Call("b"); });
    proxy->Update();
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
}

TEST_F(ServerProxyTest, WorkQueuedFromManyThreadsRunsExactlyOnceOnTheMainThread) {
    constexpr int threads = 4;
    constexpr int perThread = 500;
    // A plain int is enough, because the callbacks that increase it run only on the main thread,
    // which each of them checks.
    int runs = 0;
    std::vector<std::thread> producers;
    for (int thread = 0; thread < threads; ++thread)
        producers.emplace_back([&] {
            for (int index = 0; index < perThread; ++index)
                proxy->Enqueue([&] {
                    EXPECT_EQ(std::this_thread::get_id(), mainThread);
                    ++runs;
                });
        });
    // Drains while the four producers are still adding, so queueing and draining really overlap.
    // The target is 4 * 500 = 2000 runs.
    EXPECT_TRUE(WaitUntil([&] {
        proxy->Update();
        return runs == threads * perThread;
    }));
    for (auto& producer : producers)
        producer.join();
    // With the producers joined, nothing new can arrive. Any callback that was kept for a second
    // run would push the count above 2000 here.
    proxy->Update();
    EXPECT_EQ(runs, threads * perThread);
}

// ---- Connection notifications -------------------------------------------------------------------------

TEST_F(ServerProxyTest, ANotificationWithoutSubscribersIsNotQueued) {
    // Handlers run in the order they were added, so this one runs after the proxy's own.
    proxy->Peer().OnConnect.Add([this] { journal.Note("peer connected"); });
    proxy->Connect();
    // Nothing drains the queue here, so the peer's handler writes to the journal and not through
    // Call, which accepts only the test's thread.
    ASSERT_TRUE(journal.WaitFor("peer connected"));
    EXPECT_TRUE(proxy->IsConnected);
    EXPECT_EQ(proxy->QueuedCallbacks(), 0u);

    // Subscribing afterwards brings nothing: a notification raised while nobody listened is not
    // kept for later.
    proxy->OnConnected.Add([this] { Call("connected"); });
    proxy->Update();
    EXPECT_TRUE(calls.empty());
}

TEST_F(ServerProxyTest, ConnectAndDisconnectAreRaisedOnTheMainThread) {
    proxy->OnDisconnected.Add([this] { Call("disconnected"); });
    ConnectProxy();
    server.CloseClient();
    ASSERT_TRUE(WaitForQueued(1));
    // The flag follows the connection at once, while the notification waits for Update. Code that
    // reads the flag can therefore see the loss before the handlers have run.
    EXPECT_FALSE(proxy->IsConnected);
    EXPECT_FALSE(Called("disconnected"));
    proxy->Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"connected", "disconnected"}));
}

TEST_F(ServerProxyTest, ADisconnectCausedByACallbackIsRaisedInTheSameUpdate) {
    proxy->OnDisconnected.Add([this] { Call("disconnected"); });
    ConnectProxy();
    proxy->Enqueue([this] {
        Call("closing");
        // The callback disconnects on the main thread, inside the drain, so the notification
        // counts as the drain's own work and runs before Update returns.
        proxy->Peer().Disconnect();
    });
    proxy->Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"connected", "closing", "disconnected"}));
    EXPECT_FALSE(proxy->IsConnected);
}

TEST_F(ServerProxyTest, AFailedConnectIsRaisedOnTheMainThread) {
    std::uint16_t closedPort = 0;
    {
        // Binding to port 0 makes the system pick a free port. Leaving the block closes the
        // acceptor, so the port is known but nothing listens on it and the connection is refused.
        asio::io_context context;
        asio::ip::tcp::acceptor probe(context, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
        closedPort = probe.local_endpoint().port();
    }
    proxy = std::make_unique<TestProxy>("127.0.0.1", closedPort);
    proxy->OnConnected.Add([this] { Call("connected"); });
    proxy->OnConnectionFailed.Add([this] { Call("connection failed"); });
    proxy->Connect();
    ASSERT_TRUE(PumpUntilCalled("connection failed"));
    EXPECT_FALSE(proxy->IsConnected);
    EXPECT_EQ(calls, std::vector<std::string>{"connection failed"});
}

// ---- Requests and events ------------------------------------------------------------------------------

TEST_F(ServerProxyTest, OutsideTheMatchScreenRequestsGoOutAtOnceAndRepliesWaitForTheDrain) {
    ConnectProxy();
    for (int booster = 1; booster <= 2; ++booster)
        proxy->Ask<FindMatchRequest, FindMatchResponse>(FindMatch(booster),
            [this, booster](std::shared_ptr<FindMatchResponse> reply) {
                Call("found " + std::to_string(booster) + " " + Models::FindMatchResponseResultName(reply->Result));
            });
    ASSERT_TRUE(server.WaitForFrames(2, WaitLimit));
    const auto frames = server.Frames();
    // Ids count up from 1 on a new proxy, and the requests arrive in the order they were asked.
    EXPECT_EQ(frames[0].Id, 1);
    EXPECT_EQ(frames[0].Body, UnionBytes(FindMatch(1)));
    EXPECT_EQ(frames[1].Body, UnionBytes(FindMatch(2)));

    // Answered in reverse: the reply to request 2 goes out first. The callbacks are matched by id,
    // so "found 2" belongs to booster 2, and they run in the order the replies arrived.
    server.Write(FindMatchReply(-2, Models::FindMatchResponseResult::OK));
    server.Write(FindMatchReply(-1, Models::FindMatchResponseResult::OK));
    ASSERT_TRUE(WaitForQueued(2));
    EXPECT_EQ(calls, std::vector<std::string>{"connected"});
    proxy->Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"connected", "found 2 OK", "found 1 OK"}));
}

TEST_F(ServerProxyTest, AReplyQueuedByTheNetworkWakesTheFrameLoopAndDrainWorkDoesNot) {
    ConnectProxy();
    proxy->Update();
    // The connection may have left a wake pending. Clearing it after the drain means that whatever
    // is pending later comes from the reply.
    Engine::FrameWake::Clear();
    proxy->Ask<FindMatchRequest, FindMatchResponse>(FindMatch(1), [this](std::shared_ptr<FindMatchResponse>) {
        // Work the drain queues for itself runs in this drain; it has no frame to bring forward.
        Engine::FrameWake::Clear();
        proxy->Enqueue([this] { Call("queued by the drain"); });
        EXPECT_FALSE(Engine::FrameWake::Pending());
        Call("found");
    });
    ASSERT_TRUE(server.WaitForFrames(1, WaitLimit));
    EXPECT_FALSE(Engine::FrameWake::Pending()) << "sending a request woke the frame loop";
    server.Write(FindMatchReply(-1, Models::FindMatchResponseResult::OK));
    ASSERT_TRUE(WaitForQueued(1));
    EXPECT_TRUE(Engine::FrameWake::Pending()) << "the reply would wait for the frame cap's next tick";
    proxy->Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"connected", "found", "queued by the drain"}));
    // The wake is static state, so it is cleared again to leave nothing pending for the next test.
    Engine::FrameWake::Clear();
}

TEST_F(ServerProxyTest, OnTheMatchScreenARequestWaitsForItsPingToBeConfirmedOnTheMainThread) {
    ConnectProxy();
    screen = "Game";
    proxy->Ask<FindMatchRequest, FindMatchResponse>(FindMatch(7),
        [this](std::shared_ptr<FindMatchResponse>) { Call("found"); });
    // The only frame so far is the ping, which has taken id 1. The request itself has no id until
    // it is really sent.
    ASSERT_TRUE(server.WaitForFrames(1, WaitLimit));
    EXPECT_EQ(server.Frames()[0].Id, 1);
    EXPECT_EQ(server.Frames()[0].Body, UnionBytes(PingRequest{}));

    server.Write(PingReply(-1, true));
    // The confirmation has arrived but only sits in the queue. The request is released by the
    // drain, not by the network thread.
    ASSERT_TRUE(WaitForQueued(1));
    EXPECT_EQ(server.FrameCount(), 1u); // held back until the drain

    proxy->Update();
    ASSERT_TRUE(server.WaitForFrames(2, WaitLimit));
    EXPECT_EQ(server.Frames()[1].Id, 2);
    EXPECT_EQ(server.Frames()[1].Body, UnionBytes(FindMatch(7)));
    // The request went out second, with id 2, so its reply carries -2.
    server.Write(FindMatchReply(-2, Models::FindMatchResponseResult::OK));
    EXPECT_TRUE(PumpUntilCalled("found"));
    EXPECT_FALSE(Called("connection lost"));
}

// The reply is stored as finished frame bytes. Its id can be fixed at -1 in advance, because the
// ping is the first request on a new proxy.
struct PingCase {
    const char* Name;
    std::vector<std::uint8_t> Reply;
};

class ServerProxyPingTest : public ServerProxyTest, public ::testing::WithParamInterface<PingCase> {};

TEST_P(ServerProxyPingTest, AnUnconfirmedPingReportsTheLostConnectionAndDropsTheRequest) {
    ConnectProxy();
    screen = "Game";
    proxy->Ask<FindMatchRequest, FindMatchResponse>(FindMatch(7),
        [this](std::shared_ptr<FindMatchResponse>) { Call("found"); });
    ASSERT_TRUE(server.WaitForFrames(1, WaitLimit));
    server.Write(GetParam().Reply);
    ASSERT_TRUE(PumpUntilCalled("connection lost"));

    // The dropped request never took an id: the next request is number 2.
    screen = "MainMenu";
    // Off the match screen this ping goes out directly as a request of its own, so its id shows
    // where the counter stands.
    proxy->Ask<PingRequest, PingResponse>(PingRequest{}, nullptr);
    ASSERT_TRUE(server.WaitForFrames(2, WaitLimit));
    const auto frames = server.Frames();
    EXPECT_EQ(frames[1].Id, 2);
    // The second frame is the new ping and not FindMatch(7), so the held request was really
    // dropped and not just sent late.
    EXPECT_EQ(frames[1].Body, UnionBytes(PingRequest{}));
    EXPECT_FALSE(Called("found"));
}

// A ping can go unconfirmed in two ways: the reply says there is no connection, or the frame
// carries nil where the response should be.
INSTANTIATE_TEST_SUITE_P(Replies, ServerProxyPingTest,
    ::testing::Values(PingCase{"NoConnection", PingReply(-1, false)},
        PingCase{"EmptyReply", MessageFrame(-1, nullptr)}),
    [](const ::testing::TestParamInfo<PingCase>& testCase) { return std::string(testCase.param.Name); });

// Keeps the reply callbacks of what it is asked to send, so that a test can answer with an error record, which
// the wire never carries on its own.
class ScriptedProxy : public TestProxy {
public:
    // The address is only a placeholder. This proxy is never connected, and sending is overridden
    // below, so nothing reaches a socket.
    ScriptedProxy() : TestProxy("127.0.0.1", 9) {}

    std::vector<std::string> Sent;
    std::vector<RawReplyCallback> Replies;

protected:
    // Replaces only the last step, the sending, so the ping logic above it runs as usual. A reply
    // callback takes the error first and the response second, and tests call it by hand.
    void SendRequestMessage(std::shared_ptr<const Models::Message> args, RawReplyCallback reply) override {
        Sent.push_back(args->TypeName());
        Replies.push_back(std::move(reply));
    }
};

TEST_F(ServerProxyTest, OnTheMatchScreenARefusedPingIsLoggedReportsTheLostConnectionAndDropsTheRequest) {
    screen = "Game";
    ScriptedProxy scripted;
    scripted.Ask<FindMatchRequest, FindMatchResponse>(FindMatch(7),
        [this](std::shared_ptr<FindMatchResponse>) { Call("found"); },
        [this](std::shared_ptr<Models::ErrorMessage>) { Call("find failed"); });
    // The request is held back here too: only its ping has been passed on.
    ASSERT_EQ(scripted.Sent, std::vector<std::string>{"PingRequest"});

    auto refusal = std::make_shared<Models::ErrorMessage>();
    refusal->Message = "no";
    EXPECT_FALSE(scripted.Replies.front()(refusal, nullptr));
    EXPECT_FALSE(Called("connection lost")); // not before the drain
    scripted.Update();

    // The exact list also rules out "find failed". A refused ping is reported as a lost
    // connection, and the failure callback of the dropped request is not run.
    EXPECT_EQ(calls, std::vector<std::string>{"connection lost"});
    EXPECT_EQ(log.Count("Ping request failed"), 1);
    EXPECT_EQ(scripted.Sent, std::vector<std::string>{"PingRequest"});
}

TEST_F(ServerProxyTest, OnTheMatchScreenAReconnectRequestGoesOutWithoutAPing) {
    ConnectProxy();
    screen = "Game";
    Models::ReconnectRequest reconnect;
    reconnect.DeviceID = "device-1";
    proxy->Ask<Models::ReconnectRequest, Models::ReconnectResponse>(reconnect,
        [this](std::shared_ptr<Models::ReconnectResponse> reply) { Call(reply->IsInRoom ? "in room" : "not in room"); });
    ASSERT_TRUE(server.WaitForFrames(1, WaitLimit));
    // The reconnect request itself is frame 1, where any other request on this screen would have
    // been preceded by a ping.
    EXPECT_EQ(server.Frames()[0].Id, 1);
    EXPECT_EQ(server.Frames()[0].Body, UnionBytes(reconnect));

    Models::ReconnectResponse reply;
    reply.IsInRoom = true;
    server.Write(MessageFrame(-1, &reply));
    EXPECT_TRUE(PumpUntilCalled("in room"));
    // Still one frame after the reply, so no ping followed later either.
    EXPECT_EQ(server.FrameCount(), 1u);
}

TEST_F(ServerProxyTest, TheMatchScreenIsTheEnginesActiveScreenByDefault) {
    Engine::Testing::HeadlessWorld world;
    Engine::Screens::Register("MainMenu", [](Engine::Node&) {});
    Engine::Screens::Register("Game", [](Engine::Node&) {});
    // SetUp replaced the reader of the screen name. This puts back the one that was there before,
    // which is the default under test.
    ServerProxy::ActiveScreenName = savedScreenName;
    ConnectProxy();

    Engine::Screens::Load("MainMenu");
    world.StepFrame();
    proxy->Ask<FindMatchRequest, FindMatchResponse>(FindMatch(1), nullptr);
    Engine::Screens::Load("Game");
    // The frame carries out the screen change, so the request after it is already made on the
    // match screen.
    world.StepFrame();
    proxy->Ask<FindMatchRequest, FindMatchResponse>(FindMatch(2), nullptr);

    ASSERT_TRUE(server.WaitForFrames(2, WaitLimit));
    const auto frames = server.Frames();
    EXPECT_EQ(frames[0].Body, UnionBytes(FindMatch(1)));
    // The same kind of request now produces a ping first. It is never answered, so FindMatch(2)
    // stays held back.
    EXPECT_EQ(frames[1].Body, UnionBytes(PingRequest{}));
    // The world is local and ends with this test body, before TearDown runs. The proxy is
    // therefore destroyed here, while the world still exists.
    proxy.reset();
}

TEST_F(ServerProxyTest, EventsReachTheirSubscribersOnTheMainThread) {
    proxy->Listen<Models::OpponentMovePawnEvent>([this](std::shared_ptr<const Models::OpponentMovePawnEvent> event) {
        Call("move " + std::to_string(event->DiceIndex));
    });
    ConnectProxy();
    Models::OpponentMovePawnEvent event;
    event.DiceIndex = 1;
    // Id 0 marks a frame that answers no request, so it is handed to the subscribers of its
    // message type.
    server.Write(MessageFrame(0, &event));
    ASSERT_TRUE(WaitForQueued(1));
    EXPECT_FALSE(Called("move 1"));
    proxy->Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"connected", "move 1"}));
}

TEST_F(ServerProxyTest, QueuedWorkOfADestroyedProxyNeverRuns) {
    ConnectProxy();
    proxy->Ask<PingRequest, PingResponse>(PingRequest{}, [this](std::shared_ptr<PingResponse>) { Call("pong"); });
    ASSERT_TRUE(server.WaitForFrames(1, WaitLimit));
    server.Write(PingReply(-1, true));
    ASSERT_TRUE(WaitForQueued(1));
    // The reply is already queued when the proxy goes. Its callback must be discarded with the
    // queue and not run during destruction.
    proxy.reset();
    EXPECT_FALSE(Called("pong"));
}

// The world's frame drains the proxy the pump points at, once per frame, and no other: a replaced connection
// is not drained again, and with none pointed at nothing is.
TEST_F(ServerProxyTest, TheWorldsPumpDrainsOnlyTheProxyItIsPointedAtOncePerFrame) {
    Engine::Testing::HeadlessWorld world;
    ProxyPump& pump = ProxyPump::Of(world.GetWorld());
    EXPECT_EQ(&ProxyPump::Of(world.GetWorld()), &pump);
    // Neither proxy is ever connected: queueing and draining work without a connection.
    TestProxy first("127.0.0.1", 9);
    TestProxy second("127.0.0.1", 9);
    int firstRuns = 0;
    int secondRuns = 0;
    pump.Pump(&first);
    first.Enqueue([&] { ++firstRuns; });
    second.Enqueue([&] { ++secondRuns; });
    world.StepFrame();
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 0);

    pump.Pump(&second);
    // Queued after the pump has moved on, so it must stay in the first proxy's queue, which still
    // holds 1 at the end of the frame.
    first.Enqueue([&] { ++firstRuns; });
    world.StepFrame();
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 1);
    EXPECT_EQ(first.QueuedCallbacks(), 1u);

    // This also leaves the pump pointing at nothing when the two proxies, declared after the
    // world, are destroyed before it.
    pump.Pump(nullptr);
    second.Enqueue([&] { ++secondRuns; });
    world.StepFrames(2);
    EXPECT_EQ(secondRuns, 1);
    EXPECT_EQ(second.QueuedCallbacks(), 1u);
}

} // namespace
} // namespace Quillmere::Networking::Testing
