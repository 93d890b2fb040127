// The request layer over a real loopback connection: the loading indicator, reply validity per screen and
// for the player-back request, empty replies, the re-send of unfinished requests after a reconnect, and the
// six match events.

#include "tests/client/transport/request/RequestLayerFixture.h"

#include <thread>
#include <vector>

namespace Olvenar::ClientSDK::Testing {
namespace {

using Models::FindMatchRequest;
using Models::FindMatchResponse;
using Models::FindMatchResponseResult;
using Models::PlayerBackRequest;
using Models::PlayerBackResponse;
using Models::RequestValidityState;

// ---- Loading indicator ------------------------------------------------------------------------------------

struct LoadingCase {
    // What ActiveScreenName returns for the whole case, since the fixture's hook reads the screen
    // member each time it is asked.
    const char* Screen;
    bool ShownBefore;       // something else had already shown the indicator
    bool ShownWhileWaiting; // expected between the send and the reply
};

// Each pass opens its own server and connection, sends one request and looks at the indicator
// twice: right after Send, before anything is drained, and again once the reply callback has run.
TEST_F(RequestLayerTest, TheLoadingIndicatorShowsOnlyOnTheMainMenuAndEveryReplyHidesIt) {
    // The last two rows matter as a pair with the two before them: off the main menu a send leaves
    // the indicator as it found it, shown or hidden, yet the reply still hides one that the
    // request itself never showed.
    const LoadingCase cases[] = {
        {"MainMenu", false, true},
        {"Loading", false, false},
        {"Game", false, false},
        {"Loading", true, true},
        {"Game", true, true},
    };
    for (const LoadingCase& test : cases) {
        SCOPED_TRACE(std::string(test.Screen) + (test.ShownBefore ? ", already shown" : ""));
        screen = test.Screen;
        // The dialog belongs to the fixture and lives through all passes, so its state is set
        // explicitly here rather than inherited from the case before.
        if (test.ShownBefore)
            dialog->EnableLoadingUI();
        else
            dialog->DisableLoadingUI();
        LoopbackServer server;
        auto connection = ConnectTo(server);

        bool answered = false;
        connection->Send(
            FindMatch(4), [&](std::shared_ptr<FindMatchResponse>) { answered = true; });
        EXPECT_EQ(LoadingShown(), test.ShownWhileWaiting);
        // The request is recorded during Send itself. On the match screen this holds even though
        // only the ping can have gone out so far.
        EXPECT_EQ(ServerConnection::UnFinishedRequests().size(), 1u);

        // Index of the request among the frames the server received. On the match screen the ping
        // is frame 0, so the post-increment answers 0 and leaves 1 for the request; on other
        // screens the request is frame 0.
        std::size_t requestFrame = 0;
        if (screen == "Game")
            AnswerPing(server, *connection, requestFrame++);
        FindMatchResponse reply;
        const ReceivedFrame sent = Answer(server, *connection, requestFrame, &reply);
        EXPECT_EQ(TypeOf(sent), "FindMatchRequest");
        ASSERT_TRUE(PumpUntil(*connection, [&] { return answered; }));

        EXPECT_FALSE(LoadingShown());
        EXPECT_TRUE(ServerConnection::UnFinishedRequests().empty());
    }
    // The request layer warns when sending, so that every request stands out in a device's log.
    EXPECT_EQ(LinesAt(Quillmere::Log::Level::Warning, "ServerConnection >>> Sending this request:FindMatchRequest"), 5);
    // The log also spans all passes, so the exact count is one line for each of the five cases.
    // The pings of the two match-screen cases must not add to it.
    EXPECT_EQ(LinesAt(Quillmere::Log::Level::Debug,
                  "ServerConnection >>> Successfully got response of this request:FindMatchRequest"),
        5);
}

// ---- Reply validity -----------------------------------------------------------------------------------------

struct ValidityCase {
    const char* Screen;
    bool PlayerBack; // the request is PlayerBackRequest (else FindMatchRequest)
    RequestValidityState Validity;
    // Server-error dialogs this one case adds, not the running total.
    std::size_t ServerErrors;
    bool ResultCalled;
    bool FailedCalled = false; // a refused player-back tells its sender: there is no match to resume
};

// Every case sends one request, answers it with the given validity and then compares three
// outcomes: dialogs shown, result callbacks and the failure callback. Only an invalid player-back
// answer is expected to reach the failure callback; an invalid match request ends without either
// callback.
TEST_F(RequestLayerTest, AnInvalidReplyShowsTheServerErrorOnlyOutsideTheMatchAndNeverForPlayerBack) {
    const ValidityCase cases[] = {
        {"MainMenu", false, RequestValidityState::Invalid, 1, false},
        {"Loading", false, RequestValidityState::Invalid, 1, false},
        {"Game", false, RequestValidityState::Invalid, 0, false},
        {"MainMenu", true, RequestValidityState::Invalid, 0, false, true},
        {"Game", true, RequestValidityState::Invalid, 0, false, true},
        {"MainMenu", false, RequestValidityState::Valid, 0, true},
        {"Game", false, RequestValidityState::Valid, 0, true},
        {"MainMenu", true, RequestValidityState::Valid, 0, true},
        // A validity the client does not know is neither reported nor handed over.
        {"MainMenu", false, static_cast<RequestValidityState>(7), 0, false},
    };
    for (const ValidityCase& test : cases) {
        SCOPED_TRACE(std::string(test.Screen) + (test.PlayerBack ? " PlayerBackRequest " : " FindMatchRequest ") +
                     std::to_string(static_cast<int>(test.Validity)));
        screen = test.Screen;
        LoopbackServer server;
        auto connection = ConnectTo(server);
        // The log is not cleared between cases, so only the difference counts. The first two rows
        // leave a total of 2, and the third then starts from 2 and must add 0.
        const std::size_t errorsBefore = ServerErrorsShown();

        int results = 0;
        bool failed = false;
        // The ping takes frame 0 on the match screen and pushes the request to frame 1.
        const std::size_t requestFrame = screen == "Game" ? 1 : 0;
        if (test.PlayerBack) {
            connection->Send(
                PlayerBackRequest{}, [&](std::shared_ptr<PlayerBackResponse>) { ++results; }, [&] { failed = true; });
            if (screen == "Game")
                AnswerPing(server, *connection, 0);
            const auto reply = WithValidity(PlayerBackResponse{}, test.Validity);
            Answer(server, *connection, requestFrame, &reply);
        } else {
            connection->Send(
                FindMatch(1), [&](std::shared_ptr<FindMatchResponse>) { ++results; }, [&] { failed = true; });
            if (screen == "Game")
                AnswerPing(server, *connection, 0);
            const auto reply = WithValidity(FindMatchResponse{}, test.Validity);
            Answer(server, *connection, requestFrame, &reply);
        }
        // The entry goes with the reply in every case, so its removal says the reply has been handled.
        ASSERT_TRUE(PumpUntil(*connection, [] { return ServerConnection::UnFinishedRequests().empty(); }));
        // One more drain after the entry is gone, so that a callback or dialog arriving late is
        // still counted by the checks below.
        connection->Update();

        EXPECT_EQ(ServerErrorsShown() - errorsBefore, test.ServerErrors);
        EXPECT_EQ(results, test.ResultCalled ? 1 : 0);
        EXPECT_EQ(failed, test.FailedCalled);
        EXPECT_FALSE(LoadingShown());
    }
}

// A null reply goes out as a nil body under the request's id. Both callbacks set the same flag, so
// a call to either one fails the test.
TEST_F(RequestLayerTest, AnEmptyReplyIsLoggedHidesTheIndicatorAndCallsNobody) {
    LoopbackServer server;
    auto connection = ConnectTo(server);
    bool called = false;
    connection->Send(
        FindMatch(2), [&](std::shared_ptr<FindMatchResponse>) { called = true; }, [&] { called = true; });
    // The default screen is the main menu, so the indicator must be up here; otherwise finding it
    // hidden later would prove nothing.
    ASSERT_TRUE(LoadingShown());

    Answer(server, *connection, 0, nullptr);
    // Neither callback is expected to run, so the log line is the only sign to wait for that the
    // reply has been handled.
    ASSERT_TRUE(PumpUntil(*connection, [&] { return log.Contains("<<NULL:FindMatchRequest"); }));

    EXPECT_EQ(LinesAt(Quillmere::Log::Level::Error, "<<NULL:FindMatchRequest"), 1);
    EXPECT_FALSE(LoadingShown());
    EXPECT_TRUE(ServerConnection::UnFinishedRequests().empty());
    EXPECT_FALSE(called);
    EXPECT_EQ(ServerErrorsShown(), 0u);
}

// ---- Unfinished requests after a reconnect -----------------------------------------------------------------

TEST_F(RequestLayerTest, RequestsLostWithTheConnectionAreSentAgainOnceInTheirOrder) {
    // Declared outside the connection blocks because the recorded callbacks refer to it and run
    // after the connection that first took them has been destroyed.
    std::vector<std::string> results;
    // The booster id tags the request on the wire and the name tags its callback, so both the
    // order sent and the caller answered can be told apart. The name is captured as a pointer,
    // which is fine for the string literals passed in.
    auto ask = [&](ServerConnection& connection, std::int32_t boosterId, const char* name) {
        connection.Send(FindMatch(boosterId),
            [&results, name](std::shared_ptr<FindMatchResponse> reply) {
                results.push_back(std::string(name) + " " + Models::FindMatchResponseResultName(reply->Result));
            });
    };

    // A, B and C go out and the connection drops before any reply.
    {
        LoopbackServer first;
        auto connection = ConnectTo(first);
        bool dropped = false;
        connection->OnDisconnected.Add([&dropped] { dropped = true; });
        ask(*connection, 1, "A");
        ask(*connection, 2, "B");
        ask(*connection, 3, "C");
        // All three must have reached the server before the drop, so that what is lost is the
        // replies and not the requests.
        ASSERT_TRUE(first.WaitForFrames(3, WaitLimit));
        first.CloseClient();
        ASSERT_TRUE(PumpUntil(*connection, [&] { return dropped; }));
    }
    // The list outlives the connection object that recorded it.
    ASSERT_EQ(ServerConnection::UnFinishedRequests().size(), 3u);

    LoopbackServer second;
    // Connecting does not touch the list; the re-send is a separate call, and it still finds all
    // three entries.
    auto reconnected = ConnectTo(second);
    reconnected->ExecuteUnFinishedRequestsAfterReconnect();
    EXPECT_TRUE(log.Contains("UnFinishedRequests count: 3"));
    // The list is empty before any answer has arrived: a re-sent request is not recorded again.
    // That is why a second loss drops it for good.
    EXPECT_TRUE(ServerConnection::UnFinishedRequests().empty());

    ASSERT_TRUE(second.WaitForFrames(3, WaitLimit));
    const auto frames = second.Frames();
    std::vector<std::int32_t> order;
    for (const ReceivedFrame& frame : frames) {
        auto message = Decode(frame);
        // The pointer only borrows from message, which is destroyed at the end of each pass, so
        // the id is copied out. The cast gives null for any other record.
        auto* request = dynamic_cast<FindMatchRequest*>(message.get());
        ASSERT_NE(request, nullptr) << TypeOf(frame);
        order.push_back(request->BoosterID);
    }
    EXPECT_EQ(order, (std::vector<std::int32_t>{1, 2, 3}));

    // The first caller gets the re-sent request's reply, typed as it asked.
    FindMatchResponse refusal;
    refusal.Result = FindMatchResponseResult::NotEnoughResource;
    // Answers the middle request first. With ids 1, 2, 3 in order, frames[1] is B, and the negated
    // frame id alone must lead the reply to B's callback while A and C stay unanswered.
    second.Write(MessageFrame(-frames[1].Id, &refusal));
    ASSERT_TRUE(PumpUntil(*reconnected, [&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<std::string>{"B NotEnoughResource"});

    // A and C are lost a second time; the next re-run has nothing to send, so D is the first frame to arrive.
    reconnected.reset();
    LoopbackServer third;
    auto again = ConnectTo(third);
    again->ExecuteUnFinishedRequestsAfterReconnect();
    EXPECT_TRUE(log.Contains("UnFinishedRequests count: 0"));
    ask(*again, 4, "D");
    ASSERT_TRUE(third.WaitForFrames(1, WaitLimit));
    auto first = Decode(third.Frames().front());
    auto* request = dynamic_cast<FindMatchRequest*>(first.get());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->BoosterID, 4);
    // D went through the ordinary Send, so it is recorded, and nobody answers it. TearDown clears
    // the entry, whose callback refers to this test's locals.
    EXPECT_EQ(ServerConnection::UnFinishedRequests().size(), 1u);
}

TEST_F(RequestLayerTest, AReSentRequestAnsweredWithAnotherRecordIsReportedNotHandedOver) {
    bool called = false;
    ServerConnection::ClearUnfinishedRequests();
    {
        // Leaving this block destroys the connection and then the server with the request
        // unanswered, which leaves its entry in the static list for the next connection.
        LoopbackServer first;
        auto connection = ConnectTo(first);
        connection->Send(
            FindMatch(1), [&](std::shared_ptr<FindMatchResponse>) { called = true; });
        ASSERT_TRUE(first.WaitForFrames(1, WaitLimit));
    }
    LoopbackServer second;
    auto connection = ConnectTo(second);
    connection->ExecuteUnFinishedRequestsAfterReconnect();
    // A record that decodes properly but is not the type the caller asked for.
    Models::PingResponse wrong;
    Answer(second, *connection, 0, &wrong);
    // The success line is written for a mismatched reply as well, so it marks only that the reply
    // was processed. The checks below decide whether it was handed over.
    ASSERT_TRUE(PumpUntil(*connection, [&] {
        return log.Contains("ServerConnection >>> Successfully got response of this request:FindMatchRequest");
    }));
    connection->Update();
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains(
        "ServerConnection >>> Reply of type PingResponse cannot be handed to a caller expecting "
        "Quillmere::Models::FindMatchResponse"));
}

// ---- Match events -------------------------------------------------------------------------------------------

TEST_F(RequestLayerTest, EachMatchEventReachesOnlyItsOwnNotificationOnTheMainThread) {
    LoopbackServer server;
    auto connection = ConnectTo(server);
    // Frames are read on another thread; the handlers compare against this id to show that they
    // run inside Update, on the thread that drains the connection.
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> seen;
    // Builds one handler per notification. The generic parameter fits all six event types, and
    // each entry joins the notification's name to the type delivered, so a misrouted event would
    // read, for example, "OnMovePawnEvent=MatchEndEvent".
    auto note = [&](const char* notification) {
        return [&seen, notification, mainThread](auto serverEvent) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            seen.push_back(std::string(notification) + "=" + serverEvent->TypeName());
        };
    };
    connection->OnMatchStartEvent.Add(note("OnMatchStartEvent"));
    connection->OnMovePawnEvent.Add(note("OnMovePawnEvent"));
    connection->OnMovePawnEndedEvent.Add(note("OnMovePawnEndedEvent"));
    connection->OnPlayerStatusUpdatedEvent.Add(note("OnPlayerStatusUpdatedEvent"));
    connection->OnBoosterActivatedEvent.Add(note("OnBoosterActivatedEvent"));
    connection->OnMatchEndEvent.Add(note("OnMatchEndEvent"));

    const Models::MatchStartEvent start;
    const Models::OpponentMovePawnEvent move;
    const Models::OpponentMovePawnEndedEvent moveEnded;
    const Models::PlayerStatusUpdatedEvent status;
    const Models::BoosterActivatedEvent booster;
    const Models::MatchEndEvent end;
    // The reverse of the order in which the handlers were added, so the expected sequence can only
    // come from the order on the wire.
    const Models::Message* events[] = {&end, &booster, &status, &moveEnded, &move, &start};
    // Events travel under id 0, whereas a reply carries the negated id of its request.
    for (const Models::Message* serverEvent : events)
        server.Write(MessageFrame(0, serverEvent));
    ASSERT_TRUE(PumpUntil(*connection, [&] { return seen.size() >= 6; }));

    EXPECT_EQ(seen, (std::vector<std::string>{
                        "OnMatchEndEvent=MatchEndEvent",
                        "OnBoosterActivatedEvent=BoosterActivatedEvent",
                        "OnPlayerStatusUpdatedEvent=PlayerStatusUpdatedEvent",
                        "OnMovePawnEndedEvent=OpponentMovePawnEndedEvent",
                        "OnMovePawnEvent=OpponentMovePawnEvent",
                        "OnMatchStartEvent=MatchStartEvent",
                    }));
}

TEST_F(RequestLayerTest, AnEventWithoutSubscribersIsDroppedAndNotKeptForLaterSubscribers) {
    LoopbackServer server;
    auto connection = ConnectTo(server);
    const Models::MatchEndEvent end;
    server.Write(MessageFrame(0, &end));
    // The reply travels behind the event on the same stream, so once it is handled the event has been too.
    bool answered = false;
    connection->Send(
        FindMatch(1), [&](std::shared_ptr<FindMatchResponse>) { answered = true; });
    FindMatchResponse reply;
    Answer(server, *connection, 0, &reply);
    ASSERT_TRUE(PumpUntil(*connection, [&] { return answered; }));

    // Counts from the moment of subscribing. The first event was handled before this, so only the
    // second may be counted.
    int ends = 0;
    connection->OnMatchEndEvent.Add([&ends](std::shared_ptr<const Models::MatchEndEvent>) { ++ends; });
    server.Write(MessageFrame(0, &end));
    ASSERT_TRUE(PumpUntil(*connection, [&] { return ends >= 1; }));
    // The wait stops at the first delivery; this extra drain gives a second one the chance to
    // raise the count to 2.
    connection->Update();
    EXPECT_EQ(ends, 1);
}

} // namespace
} // namespace Olvenar::ClientSDK::Testing
