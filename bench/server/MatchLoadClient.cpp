/*
 * Plays one match over a TCP connection and times each request from its sending to its reply. Work
 * runs in asio callbacks: ReadFrames cuts the byte stream into frames, OnFrame moves step on and
 * usually sends the next request, and MoveLater starts a new move by timer. At most one request is
 * outstanding, so a single sentAt, nextId and outgoing buffer are enough. Paths that end the
 * client go through Finish, which takes effect once. The callbacks hold a shared_ptr to the
 * client, so it must be owned by one before Start.
 */
#include "bench/server/MatchLoadClient.h"

#include "messages/Frame.h"
#include "messages/Records.h"
#include "messages/UnionCodec.h"

#include <cstring>

namespace Quillmere::Load {
namespace {

namespace M = Models;

// Reads a little-endian integer, so the bytes 2C 01 00 00 give 300. Each byte is widened to
// unsigned first, because shifting a high byte by 24 as an int could overflow into the sign.
std::int32_t ReadInt(const std::uint8_t* bytes) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                                     (static_cast<std::uint32_t>(bytes[2]) << 16) |
                                     (static_cast<std::uint32_t>(bytes[3]) << 24));
}

double SinceMs(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

} // namespace

// The results are kept by reference and updated without a lock, so they must outlive the client
// and be shared only by clients run on the same thread. The incoming buffer is sized, not just
// reserved, since reads write straight into it.
MatchLoadClient::MatchLoadClient(asio::io_context& io, asio::ip::tcp::endpoint endpoint, std::string device,
                                 std::chrono::milliseconds interval, std::uint64_t seed, MatchLoadResult& results,
                                 std::function<void()> finished)
    : socket(io), server(endpoint), deviceId(std::move(device)), moveInterval(interval), random(seed),
      result(results), onDone(std::move(finished)), wait(io), incoming(4096) {}

void MatchLoadClient::Start() {
    asio::error_code error;
    socket.open(server.protocol(), error);
    // Binding before the connect makes the connection leave from the address set by ConnectFrom;
    // port 0 lets the system pick a free one.
    if (!error)
        socket.bind(asio::ip::tcp::endpoint(source, 0), error);
    if (error)
        return Finish(true);
    socket.async_connect(server, [self = shared_from_this()](const asio::error_code& connectError) {
        if (connectError)
            return self->Finish(true);
        asio::error_code ignored;
        self->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        self->ReadFrames();
        M::AuthenticateRequest request;
        request.DeviceID = self->deviceId;
        request.AppVersion = "1.0.0";
        self->Send(request, Step::Authenticate);
    });
}

void MatchLoadClient::Abort() {
    Finish(true);
}

// Sets the step that the reply will be judged by, then writes the frame. It relies on the previous
// request having been answered, as it overwrites outgoing and sentAt.
void MatchLoadClient::Send(const M::Message& request, Step next) {
    if (done)
        return;
    step = next;
    outgoing.clear();
    M::AppendFrame(outgoing, nextId, &request);
    sentAt = std::chrono::steady_clock::now();
    // asio only refers to the bytes, so they sit in a member that outlives this call.
    asio::async_write(socket, asio::buffer(outgoing), [self = shared_from_this()](const asio::error_code& error, std::size_t) {
        if (error)
            self->Finish(true);
    });
}

void MatchLoadClient::ReadFrames() {
    // A frame larger than the buffer makes it double, 4096 to 8192 and so on. With no room left
    // the read would ask for zero bytes and never progress.
    if (incomingUsed == incoming.size())
        incoming.resize(incoming.size() * 2);
    socket.async_read_some(
        asio::buffer(incoming.data() + incomingUsed, incoming.size() - incomingUsed),
        [self = shared_from_this()](const asio::error_code& error, std::size_t count) {
            if (self->done)
                return;
            if (error)
                return self->Finish(true);
            self->incomingUsed += count;
            std::size_t offset = 0;
            // A frame is a four-byte length, a four-byte id and the body. The length counts the id
            // but not itself: 10 means 14 bytes in all, 6 of them body.
            while (self->incomingUsed - offset >= 8) {
                const std::int32_t length = ReadInt(self->incoming.data() + offset);
                if (length < 4 || length > M::MaxFrameLength)
                    return self->Finish(true);
                const std::size_t whole = 4 + static_cast<std::size_t>(length);
                if (self->incomingUsed - offset < whole)
                    break;
                const std::int32_t id = ReadInt(self->incoming.data() + offset + 4);
                // The body points into the incoming buffer, so it must be used up before the
                // memmove below. On false the client has finished, and not reading again lets it
                // be released.
                if (!self->OnFrame(id, std::span<const std::uint8_t>(self->incoming.data() + offset + 8, whole - 8)))
                    return;
                offset += whole;
            }
            // Moves the start of an incomplete frame to the front for the next read to continue;
            // the ranges may overlap, hence memmove.
            std::memmove(self->incoming.data(), self->incoming.data() + offset, self->incomingUsed - offset);
            self->incomingUsed -= offset;
            self->ReadFrames();
        });
}

bool MatchLoadClient::OnFrame(std::int32_t id, std::span<const std::uint8_t> body) {
    const M::DecodeResult decoded = M::DecodeUnion(body);
    if (!decoded) {
        Finish(true);
        return false;
    }
    if (id >= 0) {
        // Events: only the start and the end change what the player does; the rest is the match going on.
        if (dynamic_cast<const M::MatchEndEvent*>(decoded.Value.get())) {
            ++result.Ended;
            Finish(false);
            return false;
        }
        if (step == Step::WaitStart && dynamic_cast<const M::MatchStartEvent*>(decoded.Value.get())) {
            result.StartMilliseconds.push_back(SinceMs(foundAt));
            ++result.Started;
            step = Step::Idle;
            // The first move comes at a random point of the first interval, so that the players spread out.
            MoveLater();
        }
        return true;
    }
    // A reply carries the negated id of its request: request 1 is answered by -1. Any other
    // negative id is a failure.
    if (id != -nextId) {
        Finish(true);
        return false;
    }
    // Must come before the Send calls below, which number their request with nextId.
    ++nextId;
    const double elapsed = SinceMs(sentAt);
    const auto* reply = dynamic_cast<const M::ResponseMessage*>(decoded.Value.get());
    const bool valid = reply && reply->RequestValidityState == M::RequestValidityState::Valid;
    switch (step) {
    case Step::Authenticate: {
        if (!valid)
            break;
        result.AuthenticateMilliseconds.push_back(elapsed);
        M::FindMatchRequest find;
        find.BoosterID = 1;
        Send(find, Step::Find);
        return true;
    }
    case Step::Find: {
        const auto* found = dynamic_cast<const M::FindMatchResponse*>(reply);
        if (!valid || !found || found->Result != M::FindMatchResponseResult::OK)
            break;
        result.FindMilliseconds.push_back(elapsed);
        foundAt = std::chrono::steady_clock::now();
        step = Step::WaitStart;
        return true;
    }
    // The time counts whether or not the move was accepted.
    case Step::Move:
        result.MoveMilliseconds.push_back(elapsed);
        // A refused pick (the walk of the last one not yet over, say) waits for the next second.
        if (!valid) {
            step = Step::Idle;
            MoveLater();
            return true;
        }
        Send(M::MovePawnEndedRequest{}, Step::MoveEnded);
        return true;
    case Step::MoveEnded:
        result.MoveEndedMilliseconds.push_back(elapsed);
        step = Step::Idle;
        MoveLater();
        return true;
    // A reply while no request is outstanding, as in WaitStart or Idle, ends here as a failure,
    // like the cases that break.
    default:
        break;
    }
    Finish(true);
    return false;
}

void MatchLoadClient::MoveLater() {
    const auto base = moveInterval.count();
    // With an interval of 1000 ms the first delay is 0 to 1000 ms and later ones 900 to 1100 ms,
    // which keeps the players from falling into step.
    const auto delay = scheduledBefore ? std::uniform_int_distribution<long long>(base * 9 / 10, base * 11 / 10)(random)
                                       : std::uniform_int_distribution<long long>(0, base)(random);
    scheduledBefore = true;
    wait.expires_after(std::chrono::milliseconds(delay));
    wait.async_wait([self = shared_from_this()](const asio::error_code& error) {
        // Cancelling can come too late for a callback already queued, which then arrives without
        // an error, so done is checked as well.
        if (error || self->done || self->step != Step::Idle)
            return;
        M::MovePawnRequest move;
        move.DiceIndex = 1;
        self->Send(move, Step::Move);
    });
}

void MatchLoadClient::Finish(bool failed) {
    if (done)
        return;
    // Set first, so that later calls and the callbacks of the cancelled operations do nothing more
    // and a failure is counted once.
    done = true;
    step = Step::Done;
    if (failed)
        ++result.Failures;
    asio::error_code ignored;
    wait.cancel();
    socket.close(ignored);
    // Comes last, when the counters are already updated and the socket is closed.
    onDone();
}

} // namespace Quillmere::Load
