/*
 * Turns the bytes of one client connection into queued requests and sends replies and events back.
 * Bytes pass from ReadSome through OnBytes, where ScanLengths checks frame sizes before the
 * reassembler sees them, and decoded requests wait in inbox for the host. Outgoing frames collect
 * in pending until WriteNext swaps it with writingNow, so one write is in flight at a time. A full
 * inbox pauses reading and a full outbox closes the session. Host calls can close it too, so
 * handlers test IsOpen again after them.
 */
#include "server/Session.h"

#include "server/ServerLog.h"
#include "messages/UnionCodec.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace Quillmere::Server {

// There is no default label, so a compiler that checks switches over enums can point out a reason
// added without a name.
const char* SessionCloseReasonName(SessionCloseReason reason) {
    switch (reason) {
    case SessionCloseReason::None: return "None";
    case SessionCloseReason::PeerClosed: return "PeerClosed";
    case SessionCloseReason::ReadFailed: return "ReadFailed";
    case SessionCloseReason::WriteFailed: return "WriteFailed";
    case SessionCloseReason::MalformedFrame: return "MalformedFrame";
    case SessionCloseReason::OversizedFrame: return "OversizedFrame";
    case SessionCloseReason::OutboxFull: return "OutboxFull";
    case SessionCloseReason::AuthTimeout: return "AuthTimeout";
    case SessionCloseReason::FrameTimeout: return "FrameTimeout";
    case SessionCloseReason::Evicted: return "Evicted";
    case SessionCloseReason::ServerStopping: return "ServerStopping";
    }
    return "Unknown";
}

// The peer may already be gone, which makes remote_endpoint fail; the session is still built, with
// "?" as its address. waitingSince can copy connectedAt because the class declares connectedAt
// first.
Session::Session(asio::ip::tcp::socket connectedSocket, SessionHost& sessionHost, std::uint64_t sessionId)
    : socket(std::move(connectedSocket)), host(sessionHost), id(sessionId),
      connectedAt(std::chrono::steady_clock::now()), waitingSince(connectedAt) {
    asio::error_code error;
    const auto remote = socket.remote_endpoint(error);
    remoteAddress = error ? std::string("?") : remote.address().to_string();
    remoteText = error ? std::string("?") : fmt::format("{}:{}", remoteAddress, remote.port());
    // Enqueue already gathers frames into one write, so letting TCP hold back small packets would
    // only add delay.
    socket.set_option(asio::ip::tcp::no_delay(true), error);
}

// Kept out of the constructor because ReadSome calls shared_from_this, which needs a shared_ptr
// that already owns the session.
void Session::Start() {
    ReadSome();
}

// The queue must not be empty, so check HasRequests first. Taking a request does not restart a
// paused read; ResumeReading does.
Session::QueuedRequest Session::TakeRequest() {
    QueuedRequest request = std::move(inbox.front());
    inbox.pop_front();
    return request;
}

void Session::ResumeReading() {
    // Reading pauses at 64 queued requests and resumes at 32 or fewer, so it does not flip on and
    // off with each request taken.
    if (!readPaused || !IsOpen() || inbox.size() > MaxQueuedRequests / 2)
        return;
    readPaused = false;
    // The rest of a frame may have waited in the socket while it was not read; its time starts again.
    if (frameSince)
        frameSince = std::chrono::steady_clock::now();
    ReadSome();
}

std::optional<std::chrono::steady_clock::time_point> Session::IncompleteFrameSince() const {
    return readPaused ? std::nullopt : frameSince;
}

// AwaitingReply covers a request that has left inbox but has no reply yet, when both queues can
// look empty.
void Session::CloseIfFinished() {
    if (peerFinished && inbox.empty() && !AwaitingReply && !writing)
        Close(SessionCloseReason::PeerClosed);
}

// Reads share readBuffer, so only one may be outstanding. The handler holds a shared_ptr, which
// keeps the session and its buffer alive until the read ends.
void Session::ReadSome() {
    if (reading || peerFinished)
        return;
    reading = true;
    socket.async_read_some(asio::buffer(readBuffer),
                           [self = shared_from_this()](const asio::error_code& error, std::size_t count) {
                               self->reading = false;
                               if (!self->IsOpen())
                                   return;
                               if (error == asio::error::eof) {
                                   // The client may have half-closed after its last requests: they are still
                                   // answered and the replies go out before the connection ends.
                                   self->peerFinished = true;
                                   // Does nothing while replies are owed or being written;
                                   // WriteNext tries again once the outbox is empty.
                                   self->CloseIfFinished();
                                   return;
                               }
                               if (error) {
                                   self->Close(SessionCloseReason::ReadFailed);
                                   return;
                               }
                               // The host is told only when the queue goes from empty to filled,
                               // not for requests added behind waiting ones.
                               const bool wasEmpty = self->inbox.empty();
                               self->OnBytes(std::span<const std::uint8_t>(self->readBuffer.data(), count));
                               if (!self->IsOpen())
                                   return;
                               if (wasEmpty && !self->inbox.empty())
                                   self->host.OnRequestsQueued(*self);
                               // The host may have closed the session or taken requests in that
                               // call, so state and queue size are read afterwards. One read can
                               // carry the queue past 64, since all its bytes are decoded before
                               // the size is checked.
                               if (!self->IsOpen())
                                   return;
                               // A client that sends faster than it is answered waits in its socket buffer.
                               if (self->inbox.size() >= MaxQueuedRequests)
                                   self->readPaused = true;
                               else
                                   self->ReadSome();
                           });
}

// Its position carries over between reads: it skips body bytes while frameBytesLeft is above zero,
// and otherwise collects a four-byte length. A read of 05 00 00 00 and two body bytes leaves
// frameBytesLeft at 3, which the next read skips first.
bool Session::ScanLengths(std::span<const std::uint8_t> bytes, bool& frameBegan) {
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        if (frameBytesLeft > 0) {
            const std::int64_t take = std::min<std::int64_t>(frameBytesLeft, static_cast<std::int64_t>(bytes.size() - offset));
            frameBytesLeft -= take;
            offset += static_cast<std::size_t>(take);
            continue;
        }
        if (lengthBytesSeen == 0)
            frameBegan = true;
        lengthBytes[lengthBytesSeen++] = bytes[offset++];
        if (lengthBytesSeen < lengthBytes.size())
            continue;
        lengthBytesSeen = 0;
        // The length is little-endian: 00 01 00 00 gives 256. A length of 65536 still passes
        // below, 65537 does not.
        const std::int32_t length = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(lengthBytes[0]) | (static_cast<std::uint32_t>(lengthBytes[1]) << 8) |
            (static_cast<std::uint32_t>(lengthBytes[2]) << 16) | (static_cast<std::uint32_t>(lengthBytes[3]) << 24));
        // Negative lengths are left to the reassembler, which names them; only sheer size is refused here.
        if (length > MaxRequestFrameLength)
            return false;
        // A zero or negative length has no body to skip, so the next byte starts a new length.
        frameBytesLeft = length > 0 ? length : 0;
    }
    return true;
}

void Session::OnBytes(std::span<const std::uint8_t> bytes) {
    bool frameBegan = false;
    // Scanning comes first, so after an oversized length none of these bytes reach the
    // reassembler, not even complete frames ahead of it.
    if (!ScanLengths(bytes, frameBegan)) {
        ServerLog::Warning(fmt::format("Session {} sent a frame larger than {} bytes", remoteText, MaxRequestFrameLength));
        Close(SessionCloseReason::OversizedFrame);
        return;
    }
    // The frame left incomplete is the last one begun: it began in these bytes, or earlier if none did.
    if (lengthBytesSeen == 0 && frameBytesLeft == 0)
        frameSince.reset();
    else if (frameBegan || !frameSince)
        frameSince = std::chrono::steady_clock::now();
    const Models::FrameResult result =
        reassembler.Feed(bytes, [this](std::int32_t requestId, std::span<const std::uint8_t> body) {
            if (!IsOpen())
                return Models::FrameResult::Ok();
            // Requests are numbered from 1; anything else cannot be answered with a negated id.
            if (requestId <= 0)
                return Models::FrameResult::Failed(Models::FrameError::Handler,
                                                   fmt::format("request id {} is not positive", requestId));
            Models::DecodeResult decoded = Models::DecodeUnion(body);
            // A body that does not decode ends the connection, but a decoded empty message is
            // queued, so the host still gets its id.
            if (!decoded)
                return Models::FrameResult::Failed(Models::FrameError::Handler, decoded.ErrorText);
            inbox.push_back(QueuedRequest{requestId, std::move(decoded.Value)});
            return Models::FrameResult::Ok();
        });
    // Requests ahead of the bad frame may already be in inbox; ReadSome finds the session closed
    // and does not announce them.
    if (!result) {
        ServerLog::Warning(fmt::format("Session {} sent a malformed frame: {}", remoteText, result.ErrorText));
        Close(SessionCloseReason::MalformedFrame);
    }
}

// Request 7 is answered as -7. OnBytes lets only positive ids in, so replies to them stay below
// zero and apart from event ids.
void Session::SendReply(std::int32_t requestId, const Models::Message* reply) {
    Enqueue([&](std::vector<std::uint8_t>& buffer) { Models::AppendFrame(buffer, -requestId, reply); });
}

void Session::SendEvent(const Models::Message& event) {
    Enqueue([&](std::vector<std::uint8_t>& buffer) { Models::AppendFrame(buffer, nextEventId, &event); });
    // After 2147483647 the count restarts at 0; one more would overflow, and a negative id would
    // look like a reply.
    nextEventId = nextEventId == std::numeric_limits<std::int32_t>::max() ? 0 : nextEventId + 1;
}

template <class Append>
void Session::Enqueue(Append append) {
    if (!IsOpen())
        return;
    append(pending);
    ReportHeld();
    // The frame is appended before this test, so the one that crosses the cap is dropped with the
    // rest of pending by Close.
    if (OutboxHeldBytes() > MaxOutboxBytes) {
        Close(SessionCloseReason::OutboxFull);
        return;
    }
    // A write is running or a WriteNext is posted, and it will pick this frame up from pending.
    if (writing)
        return;
    // The write waits until the handler that queued this frame is done, so that whatever else it queues for this
    // client (the other replies of its turn, the events they caused) goes out in the same write.
    writing = true;
    asio::post(socket.get_executor(), [self = shared_from_this()] { self->WriteNext(); });
}

// Passes on changes only: growth from 4096 to 8192 bytes is reported once as that pair. A closed
// session counts as 0, and reportedHeld is updated before the call so that a nested report starts
// from the new value.
void Session::ReportHeld() {
    const std::size_t held = IsOpen() ? OutboxHeldBytes() : 0;
    if (held == reportedHeld)
        return;
    const std::size_t before = reportedHeld;
    reportedHeld = held;
    host.OnOutboxResized(*this, before, held);
}

void Session::WriteNext() {
    if (pending.empty() || !IsOpen()) {
        // From here the next Enqueue has to post a write again.
        writing = false;
        CloseIfFinished();
        return;
    }
    writing = true;
    // Everything waiting goes out in one write; what comes meanwhile collects in the other buffer.
    std::swap(pending, writingNow);
    asio::async_write(socket, asio::buffer(writingNow),
                      [self = shared_from_this()](const asio::error_code& error, std::size_t) {
                          if (!self->IsOpen())
                              return;
                          if (error) {
                              self->Close(SessionCloseReason::WriteFailed);
                              return;
                          }
                          // Taken before the clear, so the host hears only of the drop below
                          // 262144 bytes: 300000 being written with 1000 pending leads to a call,
                          // 200000 does not.
                          const bool wasBacklogged = self->Backlogged();
                          self->writingNow.clear();
                          // clear keeps the capacity, so the memory is released by swapping with
                          // an empty vector.
                          if (self->writingNow.capacity() > KeptBufferBytes)
                              std::vector<std::uint8_t>().swap(self->writingNow);
                          self->ReportHeld();
                          if (wasBacklogged && !self->Backlogged())
                              self->host.OnBacklogWritten(*self);
                          if (self->IsOpen())
                              self->WriteNext();
                      });
}

void Session::Close(SessionCloseReason reason) {
    if (!IsOpen())
        return;
    // Set before anything else, so IsOpen is false for all that follows and a nested Close returns
    // at once.
    closeReason = reason;
    asio::error_code ignored;
    socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    // Cancels the outstanding read and write; their handlers still run, find the session closed
    // and return.
    socket.close(ignored);
    ServerLog::Debug(fmt::format("Session {} closed: {}", remoteText, SessionCloseReasonName(reason)));
    // The buffer being written stays until its write ends; neither counts for the server from here on.
    std::vector<std::uint8_t>().swap(pending);
    ReportHeld();
    // Comes last, so the host sees a session that is closed and holds nothing in its count.
    host.OnSessionClosed(*this);
}

} // namespace Quillmere::Server
