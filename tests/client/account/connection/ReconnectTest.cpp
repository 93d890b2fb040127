// Losing the connection and getting it back: the reconnect loop, the reconnect handshake and its outcomes,
// the loading-screen path, and the match events that must survive every reconnect.

#include "engine/scene/Application.h"
#include "tests/client/account/connection/ConnectionFixture.h"
#include "tests/client/account/connection/ScriptedGamePeer.h"

#include <algorithm>
#include <memory>

namespace Quillmere::Account::Testing {
namespace {

// Connects a real manager to a scripted peer on loopback and counts its tries through the log. The
// peer works on its own thread, so its counters can lag behind what the manager reports. That is
// why the tests wait for the peer before they compare or drop anything.
class ReconnectTest : public ConnectionFixture {
protected:
    // A manager connected straight to `port` (no discovery), on the given screen.
    ServerManager* ConnectTo(std::uint16_t port, const std::string& screenName) {
        // Set before the manager is built, because the screen at the moment of connecting decides
        // what follows: "Loading" starts authentication, "MainMenu" does not.
        screen = screenName;
        Configure([&](ClientSettings& s) {
            s.ConnectToLocalServer = true;
            s.LocalServerPort = port;
        });
        ServerManager* manager = BuildManager();
        // An ASSERT cannot be used in a function that returns a value, so a failed connect is
        // reported here and the test goes on with the manager.
        EXPECT_TRUE(StepUntil([&] { return manager->IsConnectedToServer(); }));
        return manager;
    }

    // The log is never cleared here, so the count is cumulative from the start of the test and
    // includes the first, immediate try of each loop.
    int Attempts() const { return log.Count("Reconnecting..."); }
};

TEST_F(ReconnectTest, ASuspendedConnectionStaysClosedThroughDropsAndLossesUntilResumed) {
    ScriptedGamePeer peer;
    ServerManager* manager = ConnectTo(peer.Port(), "Loading");
    ASSERT_TRUE(peer.WaitForAccepted(1));

    manager->SuspendConnection();
    EXPECT_TRUE(manager->IsConnectionSuspended());
    EXPECT_FALSE(manager->IsConnectedToServer());
    ASSERT_TRUE(StepUntil([&] { return peer.OpenClients() == 0; })) << "the client closes its side";
    // The internet check's loss and a plain connect attempt are both held off.
    manager->ConnectionLost();
    manager->ConnectToServer();
    // At one try every two seconds, thirty seconds would leave room for about fifteen tries, so a
    // count of zero means that no loop was started.
    StepSeconds(30);
    EXPECT_FALSE(manager->IsReconnecting());
    EXPECT_EQ(Attempts(), 0);
    EXPECT_FALSE(dialog->IsConnectionLostShown());
    EXPECT_EQ(peer.Accepted(), 1);

    manager->ResumeConnection();
    ASSERT_TRUE(StepUntil([&] { return manager->IsConnectedToServer(); }));
    EXPECT_TRUE(peer.WaitForAccepted(2));
    // The first start came from ConnectTo, the second from the connection that ResumeConnection
    // opened.
    EXPECT_EQ(flow.AuthenticationStarts, 2) << "on the loading screen the new connection authenticates";
}

TEST_F(ReconnectTest, OneLoopAtATimeTryingEveryTwoSecondsUntilTheServerIsBack) {
    // Held by pointer so that the server can be destroyed in the middle of the test; the port is
    // copied first because the replacement must listen on the same one.
    auto peer = std::make_unique<ScriptedGamePeer>();
    const std::uint16_t port = peer->Port();
    ServerManager* manager = ConnectTo(port, "MainMenu");

    peer.reset(); // the server goes away: the connection drops and new ones are refused
    ASSERT_TRUE(StepUntil([&] { return log.Count("Disconnected from Server") == 1; }));
    EXPECT_TRUE(manager->IsReconnecting());
    EXPECT_FALSE(manager->IsConnectedToServer());
    EXPECT_TRUE(dialog->IsConnectionLostShown());
    // The first try follows the loss at once; the interval applies only between tries.
    EXPECT_EQ(Attempts(), 1);

    // The two steps straddle the interval: at 1.9 seconds there is still one try, at 2.1 the
    // second has been made.
    StepSeconds(1.9);
    EXPECT_EQ(Attempts(), 1);
    StepSeconds(0.2);
    EXPECT_EQ(Attempts(), 2);

    // Another loss while the loop runs (here through the request layer's hook) starts no second loop.
    ASSERT_TRUE(Networking::ServerProxy::ConnectionLostHook);
    Networking::ServerProxy::ConnectionLostHook();
    // The second loss is logged even though it starts nothing, so the log lines for losses and for
    // tries must be counted apart.
    EXPECT_EQ(log.Count("Disconnected from Server"), 2);
    EXPECT_EQ(Attempts(), 2);
    // The clock now reaches 4.1 seconds and the try at 4 makes three. Four more seconds bring
    // those at 6 and 8, five in all. A second loop would add tries of its own and break these
    // totals.
    StepSeconds(2.0);
    EXPECT_EQ(Attempts(), 3);
    StepSeconds(4.0);
    EXPECT_EQ(Attempts(), 5);

    ScriptedGamePeer back(port);
    // Carries the clock from 8.1 to 10.1 seconds, past the try at 10, which is the first to find a
    // listener again.
    StepSeconds(2.0);
    ASSERT_TRUE(StepUntil([&] { return !manager->IsReconnecting(); }));
    EXPECT_TRUE(manager->IsConnectedToServer());
    EXPECT_EQ(back.CountReceived("ReconnectRequest"), 1);
    EXPECT_EQ(back.ReconnectDeviceIds(), std::vector<std::string>{"device-42"});
    EXPECT_FALSE(dialog->IsConnectionLostShown());
    // Five seconds would hold at least two more tries, so an unchanged count shows that the loop
    // has ended and is not merely between tries.
    const int attempts = Attempts();
    StepSeconds(5);
    EXPECT_EQ(Attempts(), attempts);
}

TEST_F(ReconnectTest, WithoutANetworkTheLoopKeepsTryingWithoutConnecting) {
    ScriptedGamePeer peer;
    ServerManager* manager = ConnectTo(peer.Port(), "MainMenu");
    // The peer keeps listening throughout, so the reported lack of a network is the one thing that
    // can hold the connection back.
    device.Reachable = false;
    manager->ConnectionLost();
    // Tries fall at 0, 2 and 4 seconds. Each is logged, yet the peer's count stays at the one
    // connection made by ConnectTo.
    StepSeconds(4.1);
    EXPECT_EQ(Attempts(), 3);
    EXPECT_TRUE(peer.WaitForAccepted(1));
    EXPECT_EQ(peer.Accepted(), 1);

    device.Reachable = true;
    StepSeconds(2.0);
    ASSERT_TRUE(StepUntil([&] { return !manager->IsReconnecting(); }));
    EXPECT_TRUE(peer.WaitForAccepted(2));
    EXPECT_EQ(peer.Accepted(), 2);
}

// ExpectedSends includes the send made before the drop: 1 means the request was not repeated, 2
// that it went out once more on the new connection.
struct OutcomeCase {
    const char* Screen;
    bool IsInRoom;
    int ExpectedSends;          // of the request left unanswered before the drop
    bool ExpectMatchResumed;
    bool ExpectMatchmakingResumed;
};

TEST_F(ReconnectTest, ASuccessfulReconnectResumesByScreenAndRoom) {
    // On "Game" the match is resumed whatever the room flag says. On "MainMenu" the flag decides:
    // in a room matchmaking is resumed, outside one the unanswered request is sent again.
    const OutcomeCase cases[] = {
        {"Game", false, 1, true, false},
        {"Game", true, 1, true, false},
        {"MainMenu", true, 1, false, true},
        {"MainMenu", false, 2, false, false},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(std::string(c.Screen) + (c.IsInRoom ? " in room" : ""));
        ScriptedGamePeer peer;
        peer.SetReconnectResponse(Models::ReconnectResponseResult::OK, c.IsInRoom);
        int matchResumed = 0;
        int matchmakingResumed = 0;
        // These static hooks hold references to this pass's counters, so each pass assigns fresh
        // ones before it connects.
        ServerManager::SendPlayerBackAfterReconnect = [&] { ++matchResumed; };
        ServerManager::SendPlayerBackInMatchMaking = [&] { ++matchmakingResumed; };
        ServerManager* manager = ConnectTo(peer.Port(), c.Screen);

        int answered = 0;
        // The peer has no responder, so this request is still unanswered when the connection
        // drops.
        manager->Send(
            Models::GetPlayerDataRequest{}, [&](std::shared_ptr<Models::GetPlayerDataResponse>) { ++answered; });
        // Without this wait the drop could come before the first send arrived, and the peer's
        // count would no longer tell a repeat from a late first send.
        ASSERT_TRUE(StepUntil([&] { return peer.CountReceived("GetPlayerDataRequest") == 1; }));

        peer.DropClients();
        // Both halves are needed: IsReconnecting is also false before the drop has been noticed,
        // and the peer's count alone does not show that its answer has been handled.
        ASSERT_TRUE(StepUntil([&] { return peer.CountReceived("ReconnectRequest") == 1 && !manager->IsReconnecting(); }));
        if (c.ExpectedSends > 1) {
            EXPECT_TRUE(StepUntil([&] { return peer.CountReceived("GetPlayerDataRequest") == c.ExpectedSends; }));
        } else {
            // The condition is never true, so this just lets 50 milliseconds pass in which an
            // unwanted repeat could still arrive.
            StepUntil([] { return false; }, std::chrono::milliseconds(50));
        }
        EXPECT_EQ(peer.CountReceived("GetPlayerDataRequest"), c.ExpectedSends);
        EXPECT_EQ(matchResumed, c.ExpectMatchResumed ? 1 : 0);
        EXPECT_EQ(matchmakingResumed, c.ExpectMatchmakingResumed ? 1 : 0);
        // On this screen the request must be gone from the unfinished list, not just held back, or
        // a later reconnect could still send it.
        if (std::string(c.Screen) == "Game") {
            EXPECT_TRUE(Olvenar::ClientSDK::ServerConnection::UnFinishedRequests().empty());
        }
        EXPECT_EQ(answered, 0);

        // The manager goes before this pass's peer does, so that the peer's end is not taken for
        // another loss. The list of unfinished requests is static and outlives the manager, so it
        // is emptied separately for the next row.
        Engine::Node::Destroy(manager->GetNode());
        world.StepFrame();
        Olvenar::ClientSDK::ServerConnection::ClearUnfinishedRequests();
    }
}

TEST_F(ReconnectTest, AReconnectErrorOffersOnlyToQuit) {
    Log::EnableTrace(true);
    ScriptedGamePeer peer;
    peer.SetReconnectResponse(Models::ReconnectResponseResult::Error, false);
    ServerManager* manager = ConnectTo(peer.Port(), "MainMenu");
    ASSERT_TRUE(peer.WaitForAccepted(1));
    peer.DropClients();
    ASSERT_TRUE(StepUntil([&] { return log.Count("Reconnect Error") == 1; }));
    Log::EnableTrace(false);
    EXPECT_EQ(log.Count("dialog dialog_popup_connection_error"), 1);
    EXPECT_FALSE(dialog->IsConnectionLostShown());
    EXPECT_FALSE(Engine::Application::QuitRequested());
    // Closing the popup is what requests the quit; the checks on either side show that the error
    // by itself does not.
    dialog->ClosePopup();
    EXPECT_TRUE(Engine::Application::QuitRequested());
    EXPECT_NE(Engine::Application::ExitCode(), 0);
    // The refused handshake never completes, so the manager still counts as reconnecting although
    // a socket was opened.
    EXPECT_TRUE(manager->IsReconnecting());
}

TEST_F(ReconnectTest, OnTheLoadingScreenAReconnectAuthenticatesAgainAndALaterDropStillReconnects) {
    ScriptedGamePeer peer;
    ServerManager* manager = ConnectTo(peer.Port(), "Loading");
    ASSERT_EQ(flow.AuthenticationStarts, 1);

    // On pass n the peer has accepted n connections before the drop, and authentication has
    // started n + 1 times after it: 1 and 2 on the first pass, 2 and 3 on the second.
    for (int drop = 1; drop <= 2; ++drop) {
        SCOPED_TRACE(drop);
        // DropClients reaches only clients the peer has already accepted; an earlier drop would
        // miss the new connection and nothing would be lost.
        ASSERT_TRUE(peer.WaitForAccepted(drop));
        peer.DropClients();
        ASSERT_TRUE(StepUntil([&] { return flow.AuthenticationStarts == drop + 1; }));
        // Hidden as soon as the connection is up, not only when the loop looks again.
        EXPECT_FALSE(dialog->IsConnectionLostShown());
        EXPECT_FALSE(manager->IsReconnecting());
        EXPECT_EQ(Attempts(), drop);
        // Outlasts the loop's two-second interval, so the loop has ended before the next drop. The
        // last part of the test leaves this step out on purpose.
        StepSeconds(2.1);
        EXPECT_FALSE(dialog->IsConnectionLostShown());
    }

    // A drop right after a reconnect, while that loop still waits out its interval, is not lost either.
    ASSERT_TRUE(peer.WaitForAccepted(3));
    peer.DropClients();
    ASSERT_TRUE(StepUntil([&] { return flow.AuthenticationStarts == 4; }));
    ASSERT_TRUE(peer.WaitForAccepted(4));
    peer.DropClients();
    ASSERT_TRUE(StepUntil([&] { return log.Count("Disconnected from Server") == 4; }));
    // The fourth loss starts no loop of its own. The loop from the third is still waiting, and at
    // its next look it makes the fourth try, which leads to the fifth authentication.
    StepSeconds(2.1);
    ASSERT_TRUE(StepUntil([&] { return flow.AuthenticationStarts == 5; }));
    EXPECT_EQ(Attempts(), 4);

    // On the loading screen authentication takes the place of the reconnect handshake.
    EXPECT_EQ(peer.CountReceived("ReconnectRequest"), 0);
    EXPECT_TRUE(peer.WaitForAccepted(5));
    EXPECT_EQ(peer.Accepted(), 5);
}

TEST_F(ReconnectTest, ADropBeforeTheReconnectHandshakeEndsStillStartsANewLoop) {
    ScriptedGamePeer peer;
    peer.AnswerReconnects(false);
    ServerManager* manager = ConnectTo(peer.Port(), "MainMenu");

    ASSERT_TRUE(peer.WaitForAccepted(1));
    peer.DropClients();
    ASSERT_TRUE(StepUntil([&] { return peer.CountReceived("ReconnectRequest") == 1; }));
    StepSeconds(2.1); // the loop sees the connection and ends; the handshake is still unanswered
    // The loop and the handshake end separately: the loop is over once a connection exists, while
    // this flag stays set until the handshake is answered.
    EXPECT_TRUE(manager->IsReconnecting());
    EXPECT_EQ(Attempts(), 1);

    // This loss arrives while IsReconnecting is still true. If that flag alone blocked new loops,
    // the client would stay disconnected here.
    peer.DropClients();
    ASSERT_TRUE(StepUntil([&] { return peer.CountReceived("ReconnectRequest") == 2; }));
    EXPECT_EQ(Attempts(), 2);
}

TEST_F(ReconnectTest, MatchEventsReachStaticSubscribersAcrossReconnects) {
    // Each of the six match events, counted by its own static event.
    int counts[6] = {};
    // Subscribed once, before any connection exists, and not again after the reconnect. The ids
    // are kept because the events are static and the handlers refer to a local array, so they must
    // be removed before the test returns.
    const int ids[6] = {
        ServerManager::ServerMatchStartEvent.Add([&](auto) { ++counts[0]; }),
        ServerManager::ServerMovePawnEvent.Add([&](auto) { ++counts[1]; }),
        ServerManager::ServerMovePawnEndedEvent.Add([&](auto) { ++counts[2]; }),
        ServerManager::ServerPlayerStatusUpdatedEvent.Add([&](auto) { ++counts[3]; }),
        ServerManager::ServerBoosterActivatedEvent.Add([&](auto) { ++counts[4]; }),
        ServerManager::ServerMatchEndEvent.Add([&](auto) { ++counts[5]; }),
    };
    const auto sendAll = [](ScriptedGamePeer& server) {
        server.SendEvent(Models::MatchStartEvent{});
        server.SendEvent(Models::OpponentMovePawnEvent{});
        server.SendEvent(Models::OpponentMovePawnEndedEvent{});
        server.SendEvent(Models::PlayerStatusUpdatedEvent{});
        server.SendEvent(Models::BoosterActivatedEvent{});
        server.SendEvent(Models::MatchEndEvent{});
    };
    const auto allReached = [&](int times) {
        return std::all_of(std::begin(counts), std::end(counts), [&](int count) { return count == times; });
    };
    ScriptedGamePeer peer;
    ServerManager* manager = ConnectTo(peer.Port(), "MainMenu");
    // The client's side may be connected before the peer has accepted it; an event sent earlier reaches no one.
    ASSERT_TRUE(peer.WaitForAccepted(1));

    sendAll(peer);
    EXPECT_TRUE(StepUntil([&] { return allReached(1); }));

    peer.DropClients();
    // The request shows that the peer has accepted the new connection, so the second batch has a
    // client to go to.
    ASSERT_TRUE(StepUntil([&] { return peer.CountReceived("ReconnectRequest") == 1 && !manager->IsReconnecting(); }));
    sendAll(peer);
    EXPECT_TRUE(StepUntil([&] { return allReached(2); }));
    // Checked one by one because allReached gives a single yes or no and would not tell which
    // event was missed or doubled.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(counts[i], 2) << "event " << i;

    ServerManager::ServerMatchStartEvent.Remove(ids[0]);
    ServerManager::ServerMovePawnEvent.Remove(ids[1]);
    ServerManager::ServerMovePawnEndedEvent.Remove(ids[2]);
    ServerManager::ServerPlayerStatusUpdatedEvent.Remove(ids[3]);
    ServerManager::ServerBoosterActivatedEvent.Remove(ids[4]);
    ServerManager::ServerMatchEndEvent.Remove(ids[5]);
}

TEST_F(ReconnectTest, BackOnTheLoadingScreenTheChosenServerIsConnectedAndAuthenticatedAgain) {
    // What an account switch does: the menu goes, the loading screen comes back and runs the start-up again.
    ScriptedGamePeer peer;
    ServerManager* manager = ConnectTo(peer.Port(), "MainMenu");
    ASSERT_TRUE(peer.WaitForAccepted(1));
    EXPECT_EQ(flow.AuthenticationStarts, 0);

    // Changed before the restart, so that the new connection authenticates instead of sending a
    // reconnect request.
    screen = "Loading";
    manager->RestartForLoadingScreen();
    ASSERT_TRUE(StepUntil([&] { return flow.AuthenticationStarts == 1; }));
    EXPECT_TRUE(peer.WaitForAccepted(2));
    EXPECT_EQ(peer.CountReceived("PingRequest"), 0); // the chosen address is used again, without discovery
    EXPECT_TRUE(http.RequestedUrls().empty());
    EXPECT_EQ(peer.CountReceived("ReconnectRequest"), 0);
}

TEST_F(ReconnectTest, NothingIsSentOnceQuittingIsChosen) {
    ScriptedGamePeer peer;
    ServerManager* manager = ConnectTo(peer.Port(), "MainMenu");
    ASSERT_TRUE(peer.WaitForAccepted(1));

    Engine::Application::Quit(0);
    int answered = 0;
    int failed = 0;
    manager->Send(Models::ChangeUsernameRequest{},
        [&](std::shared_ptr<Models::ChangeUsernameResponse>) { ++answered; }, [&] { ++failed; });
    // Dropped rather than failed: a failure handler would undo stored state on the way out.
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(Olvenar::ClientSDK::ServerConnection::UnFinishedRequests().empty());
    // Waits without stepping the world, which gives the peer's thread time to receive anything
    // that had already been written.
    TestSupport::WaitUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(peer.CountReceived("ChangeUsernameRequest"), 0);
    EXPECT_EQ(answered, 0);
}

TEST_F(ReconnectTest, ReplacedConnectionsAreClosed) {
    ScriptedGamePeer peer;
    peer.AnswerReconnects(false);
    ServerManager* manager = ConnectTo(peer.Port(), "MainMenu");
    // Each loss replaces the connection object; the old sockets must not stay open on the server's side.
    for (int i = 0; i < 3; ++i) {
        // The socket is still healthy when the loss is reported, so the peer sees it close only if
        // the client closes it.
        manager->ConnectionLost();
        ASSERT_TRUE(StepUntil([&] { return manager->IsConnectedToServer(); }));
        StepSeconds(2.1); // the loop sees the connection and ends
    }
    // One connection from ConnectTo and three replacements make four, of which the last alone may
    // stay open.
    EXPECT_TRUE(peer.WaitForAccepted(4));
    EXPECT_EQ(peer.Accepted(), 4);
    EXPECT_TRUE(StepUntil([&] { return peer.OpenClients() == 1; }));
}

} // namespace
} // namespace Quillmere::Account::Testing
