// The peer against a scripted server on loopback: framing, reply matching, event dispatch, connection faults.

#include "client/transport/TcpPeer.h"
#include "messages/Records.h"
#include "messages/UnionCodec.h"
#include "tests/client/transport/LoopbackServer.h"
#include "tests/client/transport/Waiting.h"

#include <gtest/gtest.h>

#include <asio.hpp>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <climits>
#include <functional>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quillmere::Networking::Testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Models::OpponentMovePawnEvent;
using Models::PingRequest;
using Models::PingResponse;

// The dice index serves as a label: SetUp's handler turns it into the journal entry "move N",
// which tells the tests which frame was handled. Negative ids mark replies, so the tests use 0 or
// a positive id here.
Bytes MoveEventFrame(std::int32_t id, std::int32_t diceIndex) {
    OpponentMovePawnEvent event;
    event.DiceIndex = diceIndex;
    return MessageFrame(id, &event);
}

// One joined buffer goes out in a single Write, which lets several frames arrive in the same read.
Bytes Concat(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes Body(std::initializer_list<std::uint8_t> bytes) {
    return Bytes(bytes);
}

// The id must already be negated to answer a request; with 0 the same message is dispatched as an
// event.
Bytes PingReplyFrame(std::int32_t id, bool hasConnection) {
    PingResponse reply;
    reply.HasConnection = hasConnection;
    return MessageFrame(id, &reply);
}

// A listener with a backlog of zero that never accepts: once one connection fills its queue, further
// connection requests are dropped unanswered.
class SilentListener {
public:
    SilentListener() {
        acceptor.open(asio::ip::tcp::v4());
        acceptor.bind(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
        acceptor.listen(0);
        // The system completes this connection although nobody accepts it, so it stays in the
        // queue and takes up the room that a later connect would need.
        filler.connect(acceptor.local_endpoint());
    }
    std::uint16_t Port() const { return acceptor.local_endpoint().port(); }

private:
    // Declared before the acceptor and the filler, which are both built from it and must be
    // destroyed before it.
    asio::io_context context;
    asio::ip::tcp::acceptor acceptor{context};
    asio::ip::tcp::socket filler{context};
};

class TcpPeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handlers are not called by the test's own thread, so they write to the journal,
        // which a test can wait on. They are added before connecting so that no early event is
        // missed.
        peer->OnConnect.Add([this] { journal.Note("connect"); });
        peer->OnConnectFailed.Add([this] { journal.Note("connect failed"); });
        peer->OnDisconnect.Add([this] { journal.Note("disconnect"); });
        peer->OnTrafficReport.Add([this](std::int64_t sent, std::int64_t received) {
            journal.Note("traffic " + std::to_string(sent) + " " + std::to_string(received));
        });
        peer->Subscribe<OpponentMovePawnEvent>([this](std::shared_ptr<const OpponentMovePawnEvent> event) {
            journal.Note("move " + std::to_string(event->DiceIndex));
        });
    }

    void ConnectToServer() {
        peer->Connect("127.0.0.1", server.Port(), 2000);
        ASSERT_TRUE(journal.WaitFor("connect"));
        // The peer's own connect event says nothing about the server having handled the accept.
        // Without this wait a test could write to a socket that has no client yet.
        ASSERT_TRUE(server.WaitForClient(WaitLimit));
    }

    // Writes bytes cut into chunks and waits until the peer has taken each chunk before writing the next,
    // so that every chunk arrives in a read of its own.
    void WriteInSeparateReads(const Bytes& bytes, const std::vector<std::size_t>& chunks) {
        std::size_t offset = 0;
        for (const std::size_t size : chunks) {
            // The count covers the whole connection, so the target is relative: with 3 bytes
            // already received, a chunk of 2 waits for 5.
            const auto target = peer->BytesReceived() + static_cast<std::int64_t>(size);
            server.Write(Bytes(bytes.begin() + static_cast<long>(offset),
                bytes.begin() + static_cast<long>(offset + size)));
            offset += size;
            // Callers look at Moves() right after the last chunk, so they need a read's frames to
            // be handled by the time its bytes are counted.
            ASSERT_TRUE(WaitUntil([&] { return peer->BytesReceived() >= target; }));
        }
        // The chunk sizes must add up to the whole input; otherwise the case would quietly test
        // less than it lists.
        ASSERT_EQ(offset, bytes.size());
    }

    std::vector<std::string> Moves() const {
        std::vector<std::string> moves;
        for (const auto& entry : journal.Entries())
            if (entry.rfind("move ", 0) == 0)
                moves.push_back(entry);
        return moves;
    }

    LogCapture log;
    LoopbackServer server;
    Journal journal;
    // Declared last, so it is destroyed first, while the journal and the server its handlers and
    // socket use still exist.
    std::unique_ptr<TcpPeer> peer = std::make_unique<TcpPeer>();
};

// ---- Reassembly ---------------------------------------------------------------------------------------

struct SplitCase {
    const char* Name;
    std::vector<Bytes> Frames;
    // Chunk sizes, from the sizes of the frames.
    std::function<std::vector<std::size_t>(const std::vector<std::size_t>& frameSizes)> Chunks;
    // The move entries expected in the journal, in order; skipped empty frames leave no entry.
    std::vector<std::string> Expected;
};

class TcpPeerSplitTest : public TcpPeerTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(TcpPeerSplitTest, EveryFrameIsHandledOnceAndInOrder) {
    const SplitCase& split = GetParam();
    ConnectToServer();
    std::vector<std::size_t> sizes;
    for (const Bytes& frame : split.Frames)
        sizes.push_back(frame.size());
    // All frames are joined before cutting, so a chunk can end inside one frame or run across
    // several.
    WriteInSeparateReads(Concat(split.Frames), split.Chunks(sizes));

    EXPECT_EQ(Moves(), split.Expected);
    EXPECT_FALSE(journal.Contains("disconnect"));
}

std::size_t Sum(const std::vector<std::size_t>& sizes) {
    return std::accumulate(sizes.begin(), sizes.end(), std::size_t{0});
}

// A frame starts with four bytes of length and four bytes of id, so a first chunk of 2 cuts the
// length in half and one of 6 cuts the id. An empty frame is a length of zero with no id after it,
// just four bytes.
INSTANTIATE_TEST_SUITE_P(Reads, TcpPeerSplitTest,
    ::testing::Values(
        SplitCase{"OneBytePerRead", {MoveEventFrame(0, 1)},
            [](const std::vector<std::size_t>& sizes) { return std::vector<std::size_t>(Sum(sizes), 1); },
            {"move 1"}},
        SplitCase{"LengthSplitAcrossTwoReads", {MoveEventFrame(0, 2)},
            [](const std::vector<std::size_t>& sizes) { return std::vector<std::size_t>{2, Sum(sizes) - 2}; },
            {"move 2"}},
        SplitCase{"IdSplitAcrossTwoReads", {MoveEventFrame(7, 3)},
            [](const std::vector<std::size_t>& sizes) { return std::vector<std::size_t>{6, Sum(sizes) - 6}; },
            {"move 3"}},
        SplitCase{"TwoFramesAndTheFirstByteOfAThirdInOneRead",
            {MoveEventFrame(0, 1), MoveEventFrame(0, 2), MoveEventFrame(0, 3)},
            [](const std::vector<std::size_t>& sizes) {
                // With three frames of s bytes each, the chunks are 2s + 1, 3 and s - 4. The
                // second read completes the third frame's length, and the last one brings its id
                // and body.
                const std::size_t first = sizes[0] + sizes[1] + 1;
                return std::vector<std::size_t>{first, 3, Sum(sizes) - first - 3};
            },
            {"move 1", "move 2", "move 3"}},
        SplitCase{"EmptyFrameIsSkipped", {Bytes{0, 0, 0, 0}, MoveEventFrame(0, 4)},
            [](const std::vector<std::size_t>& sizes) { return std::vector<std::size_t>{Sum(sizes)}; },
            {"move 4"}},
        SplitCase{"EmptyFramesBetweenFramesAcrossReads",
            {MoveEventFrame(0, 5), Bytes{0, 0, 0, 0}, Bytes{0, 0, 0, 0}, MoveEventFrame(0, 6)},
            [](const std::vector<std::size_t>& sizes) {
                // The first read ends two bytes into the first empty frame. The next four bytes
                // finish it and begin the second one, and the last read holds the remaining two
                // bytes and the final frame.
                return std::vector<std::size_t>{sizes[0] + 2, 4, Sum(sizes) - sizes[0] - 6};
            },
            {"move 5", "move 6"}}),
    [](const ::testing::TestParamInfo<SplitCase>& testCase) { return std::string(testCase.param.Name); });

TEST_F(TcpPeerTest, FramesCoalescedInOneReadAreHandledBeforeThePartialOneCompletes) {
    ConnectToServer();
    const Bytes frames = Concat({MoveEventFrame(0, 1), MoveEventFrame(0, 2), MoveEventFrame(0, 3)});
    // The small dice indexes encode to the same size, so twice the first frame ends exactly after
    // the second, and the extra byte starts the third.
    const std::size_t firstRead = MoveEventFrame(0, 1).size() * 2 + 1;
    WriteInSeparateReads(Bytes(frames.begin(), frames.begin() + static_cast<long>(firstRead)), {firstRead});
    EXPECT_EQ(Moves(), (std::vector<std::string>{"move 1", "move 2"}));

    // Only the remainder is sent, so the third move can appear only if the peer kept the single
    // byte from the read before.
    WriteInSeparateReads(Bytes(frames.begin() + static_cast<long>(firstRead), frames.end()),
        {frames.size() - firstRead});
    EXPECT_EQ(Moves(), (std::vector<std::string>{"move 1", "move 2", "move 3"}));
}

// ---- Frames that end the connection -------------------------------------------------------------------

struct FaultCase {
    const char* Name;
    // Everything the server sends in this case; nothing follows it, so the fault has to come from
    // these bytes alone.
    Bytes Wire;
    std::string LogPrefix; // the log line after "Exception on read. -> Disconnected. EX: "
};

class TcpPeerFaultTest : public TcpPeerTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(TcpPeerFaultTest, EndsTheConnectionThroughTheReadErrorPath) {
    const FaultCase& fault = GetParam();
    ConnectToServer();
    server.Write(fault.Wire);
    ASSERT_TRUE(journal.WaitFor("disconnect"));

    const std::string prefix = std::string("Exception on read. -> Disconnected. EX: ") + fault.LogPrefix;
    const auto lines = log.Lines();
    // Compares only the start of the line, because some cases give just the exception's type and
    // leave the rest open. A case that ends in a line break pins the whole message.
    const bool logged = std::any_of(lines.begin(), lines.end(),
        [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    EXPECT_TRUE(logged) << "missing a line starting with: " << prefix;
    EXPECT_TRUE(log.Contains("On Disconnected"));
    EXPECT_TRUE(server.WaitForClientGone(WaitLimit));
    EXPECT_FALSE(peer->IsConnected());
    // No move may come out of a faulty frame.
    EXPECT_TRUE(Moves().empty());
}

// A length below zero or above the maximum is refused as it stands: the bytes it announces are not
// sent, yet the connection ends. The other cases have an allowed length but content that can't be
// decoded. The length counts the id, so 4 means an id with no body, 7 an id and three bytes, and 2
// is too short even for the id.
INSTANTIATE_TEST_SUITE_P(Frames, TcpPeerFaultTest,
    ::testing::Values(
        FaultCase{"NegativeLength", RawFrame(-1, 0, {}),
            "ProtocolViolationException: Message length is less than zero\n"},
        FaultCase{"LengthOneAboveTheLargest", RawFrame(10485761, 0, {}),
            "ProtocolViolationException: Message length 10485761 is larger than maximum message size 10485760\n"},
        FaultCase{"MostNegativeLength", RawFrame(INT_MIN, 0, {}),
            "ProtocolViolationException: Message length is less than zero\n"},
        FaultCase{"LengthShorterThanTheId", Body({2, 0, 0, 0, 1, 1}), "DecodingException: "},
        FaultCase{"IdWithoutABody", RawFrame(4, 0, {}), "DecodingException: "},
        FaultCase{"UnionArrayOfThree", RawFrame(7, 0, Body({0x93, 0x02, 0x80})),
            "DecodingException: Invalid Union data was detected. Type:global::Quillmere.Models.Message\n"},
        FaultCase{"NeverUsedFormatByte", RawFrame(5, 0, Body({0xc1})), "DecodingException: "},
        FaultCase{"TruncatedUnionValue", RawFrame(7, 0, Body({0x92, 0xd2, 0x00})), "DecodingException: "}),
    [](const ::testing::TestParamInfo<FaultCase>& testCase) { return std::string(testCase.param.Name); });

TEST_F(TcpPeerTest, BytesAfterTheMessageAreIgnoredWithAWarningAndTheConnectionCarriesOn) {
    ConnectToServer();
    OpponentMovePawnEvent event;
    event.DiceIndex = 1;
    Bytes body = Models::EncodeUnion(&event);
    body.insert(body.end(), {0x00, 0xc0, 0xff});
    // The length includes the three extra bytes, so the peer still knows where the next frame
    // starts. The second move proves that it found the place.
    server.Write(Concat({RawFrame(static_cast<std::int32_t>(body.size() + 4), 0, body), MoveEventFrame(0, 2)}));
    ASSERT_TRUE(WaitUntil([&] { return Moves().size() == 2; }, WaitLimit));
    EXPECT_EQ(Moves(), (std::vector<std::string>{"move 1", "move 2"}));
    EXPECT_TRUE(log.Contains("Frame 0 carries 3 bytes after its message; they are ignored"));
    EXPECT_TRUE(peer->IsConnected());
    EXPECT_EQ(journal.Count("disconnect"), 0u);
}

TEST_F(TcpPeerTest, NothingAfterAFaultyFrameIsHandled) {
    ConnectToServer();
    // One read: a good frame, a frame that does not decode, then another good frame.
    const Bytes bytes = Concat({MoveEventFrame(0, 1), RawFrame(5, 0, Body({0xc1})), MoveEventFrame(0, 2)});
    server.Write(bytes);
    ASSERT_TRUE(journal.WaitFor("disconnect"));
    // Sent after the connection has ended, so it must leave no trace: neither a move nor a second
    // disconnect.
    server.Write(MoveEventFrame(0, 3));
    EXPECT_TRUE(server.WaitForClientGone(WaitLimit));
    EXPECT_EQ(Moves(), std::vector<std::string>{"move 1"});
    EXPECT_EQ(journal.Count("disconnect"), 1u);
}

TEST_F(TcpPeerTest, TheLargestLengthIsAccepted) {
    ConnectToServer();
    // A union value under a key with no entry, carrying a binary value that fills the frame exactly.
    // The largest accepted length is 10485760 bytes of id and body.
    const std::size_t bodySize = 10485760 - 4;
    const std::size_t payload = bodySize - 6 - 5;
    Bytes body{0x92, 0xd2, 0x00, 0x00, 0x00, 0x63, 0xc6};
    for (int shift = 24; shift >= 0; shift -= 8)
        body.push_back(static_cast<std::uint8_t>(payload >> shift));
    body.resize(bodySize, 0x5a);
    server.Write(RawFrame(10485760, 0, body));
    server.Write(MoveEventFrame(0, 9));

    ASSERT_TRUE(journal.WaitFor("move 9", 1, std::chrono::seconds(30)));
    EXPECT_EQ(Moves(), std::vector<std::string>{"move 9"});
    EXPECT_FALSE(journal.Contains("disconnect"));
}

// ---- Replies ------------------------------------------------------------------------------------------

TEST_F(TcpPeerTest, RequestsAreNumberedFramedAndAnsweredByTheNegatedId) {
    ConnectToServer();
    for (int index = 0; index < 2; ++index) {
        peer->Request<PingRequest, PingResponse>(PingRequest{},
            [this, index](std::shared_ptr<Models::ErrorMessage> error, std::shared_ptr<PingResponse> reply) {
                // The flags print as 0 or 1, and "absent" keeps a missing reply apart from one
                // that says false.
                journal.Note("reply " + std::to_string(index) + " error=" + std::to_string(error != nullptr) +
                    " connection=" + (reply ? std::to_string(reply->HasConnection) : std::string("absent")));
            });
    }
    ASSERT_TRUE(server.WaitForFrames(2, WaitLimit));
    const auto frames = server.Frames();
    EXPECT_EQ(frames[0].Id, 1);
    EXPECT_EQ(frames[1].Id, 2);
    EXPECT_EQ(frames[0].Body, UnionBytes(PingRequest{}));

    // Answered out of order: each reply finds its own request.
    server.Write(PingReplyFrame(-2, false));
    server.Write(PingReplyFrame(-1, true));
    // The reply to request 2 was written first, so once this later one is noted the other must be
    // in the journal too.
    ASSERT_TRUE(journal.WaitFor("reply 0 error=0 connection=1"));
    EXPECT_TRUE(journal.Contains("reply 1 error=0 connection=0"));
}

TEST_F(TcpPeerTest, AReplyToARequestNeverSentIsDroppedAndTheConnectionCarriesOn) {
    ConnectToServer();
    int calls = 0;
    peer->Request<PingRequest, PingResponse>(PingRequest{},
        [&](std::shared_ptr<Models::ErrorMessage>, std::shared_ptr<PingResponse>) {
            ++calls;
            journal.Note("reply");
        });
    ASSERT_TRUE(server.WaitForFrames(1, WaitLimit));
    server.Write(PingReplyFrame(-9, true));
    // This id has no positive counterpart in 32 bits, so negating it can't give a valid request
    // number. It must be dropped like any other unknown id.
    server.Write(PingReplyFrame(INT_MIN, true));
    server.Write(PingReplyFrame(-1, true));
    // A second reply to the same id finds nothing pending.
    server.Write(PingReplyFrame(-1, true));
    server.Write(MoveEventFrame(0, 1));
    // Frames are handled in order, so when this event arrives the four replies before it have been
    // dealt with and the call count is final.
    ASSERT_TRUE(journal.WaitFor("move 1"));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(journal.Contains("disconnect"));
}

TEST_F(TcpPeerTest, AReplyThatDecodesEmptyCallsBackWithNeitherErrorNorReply) {
    ConnectToServer();
    peer->Request<PingRequest, PingResponse>(PingRequest{},
        [this](std::shared_ptr<Models::ErrorMessage> error, std::shared_ptr<PingResponse> reply) {
            journal.Note(std::string("reply error=") + (error ? "yes" : "no") + " reply=" + (reply ? "yes" : "no"));
        });
    ASSERT_TRUE(server.WaitForFrames(1, WaitLimit));
    // Key 99 has no entry; its body is skipped whole.
    server.Write(RawFrame(4 + 8, -1, Body({0x92, 0xd2, 0x00, 0x00, 0x00, 0x63, 0x91, 0x01})));
    ASSERT_TRUE(journal.WaitFor("reply error=no reply=no"));
    EXPECT_FALSE(journal.Contains("disconnect"));
}

TEST_F(TcpPeerTest, AReplyOfAnotherTypeEndsTheConnection) {
    ConnectToServer();
    bool called = false;
    peer->Request<PingRequest, PingResponse>(PingRequest{},
        [&](std::shared_ptr<Models::ErrorMessage>, std::shared_ptr<PingResponse>) { called = true; });
    ASSERT_TRUE(server.WaitForFrames(1, WaitLimit));
    Models::FindMatchResponse wrong;
    // The id matches the pending request but the message type does not. The peer must not hand it
    // to the callback, and it ends the connection as it does for a read fault.
    server.Write(MessageFrame(-1, &wrong));
    ASSERT_TRUE(journal.WaitFor("disconnect"));
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains("Exception on read. -> Disconnected. EX: InvalidCastException: Unable to cast "
                                   "object of type 'FindMatchResponse' to type 'Quillmere::Models::PingResponse'.\n"));
}

TEST_F(TcpPeerTest, AHandlerThatThrowsEndsTheConnection) {
    // The exception leaves the handler inside the peer's read path. The peer has to catch it there
    // and report it as the reason for the disconnect.
    peer->Subscribe<Models::MatchEndEvent>(
        [](std::shared_ptr<const Models::MatchEndEvent>) { throw std::runtime_error("handler broke"); });
    ConnectToServer();
    Models::MatchEndEvent end;
    server.Write(MessageFrame(0, &end));
    ASSERT_TRUE(journal.WaitFor("disconnect"));
    EXPECT_TRUE(log.Contains("Exception on read. -> Disconnected. EX: CallbackException: handler broke\n"));
}

TEST_F(TcpPeerTest, ARequestWhileNotConnectedWritesNothingAndNeverCallsBack) {
    bool called = false;
    peer->Request<PingRequest, PingResponse>(PingRequest{},
        [&](std::shared_ptr<Models::ErrorMessage>, std::shared_ptr<PingResponse>) { called = true; });
    // Send reports the missing connection through its result, while Request gives no sign of it
    // and doesn't call back.
    EXPECT_FALSE(peer->Send(PingReplyFrame(1, true)));
    EXPECT_EQ(peer->BytesSent(), 0);

    // Connecting later does not send what was asked before; the server answers request 1 anyway.
    ConnectToServer();
    // If the early request had been remembered as pending, this answer would reach its callback.
    // The event after it shows when the answer has been handled.
    server.Write(PingReplyFrame(-1, true));
    server.Write(MoveEventFrame(0, 1));
    ASSERT_TRUE(journal.WaitFor("move 1"));
    EXPECT_EQ(server.FrameCount(), 0u);
    EXPECT_FALSE(called);
}

TEST_F(TcpPeerTest, FramesAreWrittenWholeAndInCallOrder) {
    ConnectToServer();
    constexpr int count = 300;
    for (int index = 0; index < count; ++index) {
        Models::FindMatchRequest request;
        request.BoosterID = index;
        // A null callback is allowed for a request whose answer is of no interest.
        peer->Request<Models::FindMatchRequest, Models::FindMatchResponse>(request, nullptr);
    }
    ASSERT_TRUE(server.WaitForFrames(count, WaitLimit));
    const auto frames = server.Frames();
    for (int index = 0; index < count; ++index) {
        Models::FindMatchRequest expected;
        expected.BoosterID = index;
        // Ids start at 1, so index 0 has id 1 and index 299 has id 300. The booster differs in
        // every request, so two swapped frames would show in the body as well. The ASSERT stops at
        // the first mismatch.
        ASSERT_EQ(frames[static_cast<std::size_t>(index)].Id, index + 1);
        ASSERT_EQ(frames[static_cast<std::size_t>(index)].Body, UnionBytes(expected));
    }
}

// ---- Events -------------------------------------------------------------------------------------------

TEST_F(TcpPeerTest, EventsReachOnlyTheHandlersOfTheirExactType) {
    // "base" is missing from the expected entries below: a handler for ResponseMessage is not
    // called for a PingResponse.
    peer->Subscribe<Models::ResponseMessage>(
        [this](std::shared_ptr<const Models::ResponseMessage>) { journal.Note("base"); });
    peer->Subscribe<PingResponse>([this](std::shared_ptr<const PingResponse> event) {
        journal.Note(std::string("ping first ") + (event->HasConnection ? "true" : "false"));
    });
    peer->Subscribe<PingResponse>([this](std::shared_ptr<const PingResponse>) { journal.Note("ping second"); });
    ConnectToServer();

    server.Write(PingReplyFrame(0, true));        // handled, by both handlers in the order they were added
    Models::MatchEndEvent unhandled;              // no handler: dropped
    server.Write(MessageFrame(5, &unhandled));
    server.Write(MessageFrame(0, nullptr));       // decodes empty: dropped
    server.Write(MoveEventFrame(3, 1));
    ASSERT_TRUE(journal.WaitFor("move 1"));

    const auto entries = journal.Entries();
    // Comparing the complete list also proves what did not happen: the event without a handler and
    // the empty one left no entry and didn't end the connection.
    const std::vector<std::string> expected{"connect", "ping first true", "ping second", "move 1"};
    EXPECT_EQ(entries, expected);
}

// ---- Connection lifecycle -----------------------------------------------------------------------------

TEST_F(TcpPeerTest, TheServerClosingEndsTheConnectionOnceWithTheTrafficReport) {
    ConnectToServer();
    peer->Request<PingRequest, PingResponse>(PingRequest{}, nullptr);
    ASSERT_TRUE(server.WaitForFrames(1, WaitLimit));
    const Bytes reply = PingReplyFrame(-1, true);
    // Waits until the peer has counted the reply, so the close can't overtake it and the received
    // total in the report is known.
    WriteInSeparateReads(reply, {reply.size()});
    server.CloseClient();
    ASSERT_TRUE(journal.WaitFor("disconnect"));

    // Four bytes of length and four of id come before the union value.
    const auto sent = static_cast<std::int64_t>(8 + UnionBytes(PingRequest{}).size());
    EXPECT_TRUE(log.Contains("No data to read. -> Disconnected"));
    EXPECT_EQ(log.Count("On Disconnected"), 1);
    EXPECT_TRUE(journal.Contains("traffic " + std::to_string(sent) + " " + std::to_string(reply.size())));

    // The connection has already ended, so this call must not raise a second disconnect.
    peer->Disconnect();
    EXPECT_EQ(journal.Count("disconnect"), 1u);
    EXPECT_FALSE(peer->Send(reply));
}

TEST_F(TcpPeerTest, DisconnectClosesTheSocketAndRaisesOnDisconnect) {
    ConnectToServer();
    peer->Disconnect();
    EXPECT_TRUE(journal.WaitFor("disconnect"));
    EXPECT_TRUE(log.Contains("Disconnecting..."));
    EXPECT_TRUE(server.WaitForClientGone(WaitLimit));

    bool called = false;
    peer->Request<PingRequest, PingResponse>(PingRequest{},
        [&](std::shared_ptr<Models::ErrorMessage>, std::shared_ptr<PingResponse>) { called = true; });
    // The answer is sent although the request was not; with the connection closed it can't reach
    // any callback.
    server.Write(PingReplyFrame(-1, true));
    EXPECT_EQ(server.FrameCount(), 0u);
    EXPECT_FALSE(called);
    EXPECT_EQ(journal.Count("disconnect"), 1u);
}

TEST_F(TcpPeerTest, ConnectLogsItsTarget) {
    ConnectToServer();
    EXPECT_TRUE(log.Contains("Connecting to 127.0.0.1:" + std::to_string(server.Port()) + "..."));
    EXPECT_TRUE(log.Contains("Connected"));
    EXPECT_EQ(journal.Count("connect failed"), 0u);
}

TEST_F(TcpPeerTest, ARefusedConnectionFailsOnce) {
    std::uint16_t closedPort = 0;
    {
        // A port that was just free: nothing listens on it.
        asio::io_context context;
        asio::ip::tcp::acceptor probe(context, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
        closedPort = probe.local_endpoint().port();
    }
    peer->Connect("127.0.0.1", closedPort, 2000);
    ASSERT_TRUE(journal.WaitFor("connect failed"));
    EXPECT_TRUE(log.Contains("Connection failed : Connection refused"));
    // Destroying the peer before the comparison makes the list final, as no callback can come
    // afterwards. Both a second failure and a stray disconnect would show.
    peer.reset();
    EXPECT_EQ(journal.Entries(), std::vector<std::string>{"connect failed"});
}

TEST_F(TcpPeerTest, AHostThatCannotBeFoundFailsOnceAndSaysSo) {
    struct ResolverGuard {
        ~ResolverGuard() { NameLookup::SetResolver(nullptr); }
    } restore;
    NameLookup::SetResolver([](const std::string&, const std::string&, asio::error_code& error) {
        error = asio::error::host_not_found;
        return NameLookup::Endpoints{};
    });
    peer->Connect("nowhere.invalid", 2023, 2000);
    ASSERT_TRUE(journal.WaitFor("connect failed"));
    EXPECT_EQ(log.CountStartingWith("Cannot reach destination: "), 1);
    peer.reset();
    EXPECT_EQ(journal.Entries(), std::vector<std::string>{"connect failed"});
}

TEST_F(TcpPeerTest, AnUnansweredConnectTimesOutOnce) {
    SilentListener silent;
    const auto start = std::chrono::steady_clock::now();
    peer->Connect("127.0.0.1", silent.Port(), 300);
    ASSERT_TRUE(journal.WaitFor("connect failed"));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(300));
    // The time-out given to Connect replaces the peer's own 2000 ms; the margin is for a loaded machine.
    EXPECT_LT(elapsed, std::chrono::milliseconds(1500));
    EXPECT_TRUE(log.Contains("Connection Timout"));
    peer.reset();
    EXPECT_EQ(journal.Entries(), std::vector<std::string>{"connect failed"});
}

TEST_F(TcpPeerTest, APeerConnectsOnlyOnce) {
    ConnectToServer();
    peer->Connect("127.0.0.1", server.Port(), 2000);
    // Checked without waiting, so the second Connect has to report its failure before it returns.
    // The first connection must stay up.
    EXPECT_EQ(journal.Count("connect failed"), 1u);
    EXPECT_TRUE(peer->IsConnected());
}

// ---- Lifetime -----------------------------------------------------------------------------------------

TEST_F(TcpPeerTest, DestroyingAConnectedPeerWithAReadPendingIsSilent) {
    ConnectToServer();
    peer->Request<PingRequest, PingResponse>(PingRequest{}, nullptr);
    peer.reset();
    // The peer stays silent, so the server's view is the proof that the socket was really closed.
    EXPECT_TRUE(server.WaitForClientGone(WaitLimit));
    EXPECT_EQ(journal.Entries(), std::vector<std::string>{"connect"});
}

TEST_F(TcpPeerTest, DestroyingAPeerWhileItConnectsReturnsAtOnceAndIsSilent) {
    SilentListener silent;
    peer->Connect("127.0.0.1", silent.Port(), 60000);
    peer.reset(); // must not wait for the minute-long time-out
    // Giving up the attempt this way is not reported as a failed connect.
    EXPECT_TRUE(journal.Entries().empty());
}

TEST(TcpPeerLookup, DestroyingAPeerWhoseNameLookupIsStillRunningDoesNotWaitForIt) {
    // A resolver that answers only when released, as a slow system resolver would.
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
        // The test polls these two flags without taking the mutex, hence the atomics; released is
        // guarded by it.
        std::atomic<bool> entered{false};
        std::atomic<bool> answered{false};
    };
    // Shared with the resolver, because the lookup goes on after the peer is gone and still needs
    // the gate.
    auto gate = std::make_shared<Gate>();
    NameLookup::SetResolver([gate](const std::string&, const std::string&, asio::error_code& error) {
        gate->entered = true;
        std::unique_lock lock(gate->mutex);
        // The limit keeps the lookup from hanging for good if the gate is not opened.
        gate->changed.wait_for(lock, std::chrono::seconds(10), [&] { return gate->released; });
        error = asio::error::host_not_found;
        gate->answered = true;
        return NameLookup::Endpoints{};
    });

    auto peer = std::make_unique<TcpPeer>();
    peer->Connect("slow.invalid", 2023, 5000);
    // The peer may be destroyed only once the lookup is really inside the resolver; earlier, the
    // test would not cover a running lookup.
    ASSERT_TRUE(WaitUntil([&] { return gate->entered.load(); }));
    peer.reset();
    // The gate is still closed here. An answer at this point could only mean that the destructor
    // sat out the resolver's ten-second limit.
    EXPECT_FALSE(gate->answered) << "the peer waited for its name lookup";

    {
        std::lock_guard lock(gate->mutex);
        // Set under the mutex, so the resolver can't check the flag and then miss the wake-up.
        gate->released = true;
    }
    gate->changed.notify_all();
    EXPECT_TRUE(WaitUntil([&] { return gate->answered.load(); }));
    // The resolver is set for the whole process, so it is taken out again, after the running
    // lookup has finished with it.
    NameLookup::SetResolver(nullptr);
}

TEST_F(TcpPeerTest, DestroyingAPeerWhileTheServerFloodsIsSafe) {
    ConnectToServer();
    for (int index = 0; index < 200; ++index)
        server.Write(MoveEventFrame(0, index));
    // Waits for the first of the 200 events only, so the peer is likely to be destroyed while
    // others are still arriving.
    ASSERT_TRUE(journal.WaitFor("move 0"));
    peer.reset();
    // Counted after the destructor has returned. From then on no handler may run, so the number
    // must still be the same at the end.
    const std::size_t seen = Moves().size();
    server.Write(MoveEventFrame(0, 1000));
    EXPECT_TRUE(server.WaitForClientGone(WaitLimit));
    EXPECT_EQ(Moves().size(), seen);
}

} // namespace
} // namespace Quillmere::Networking::Testing
