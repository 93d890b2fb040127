#pragma once
// One client connection: reassembles request frames into a queue of requests that the host takes one at a time,
// writes replies and events in order. Everything runs on the io_context's one thread.

#include "server/SessionCloseReason.h"
#include "server/SessionHost.h"

#include "messages/Frame.h"
#include "messages/Message.h"

#include <asio.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Quillmere::Server {

class Session : public std::enable_shared_from_this<Session> {
public:
    // No request of the catalogue comes near this; a larger frame is refused before it is buffered.
    static constexpr std::int32_t MaxRequestFrameLength = 64 * 1024;
    // Replies and events waiting for a client that does not read are capped at this many bytes, counted as the
    // memory their buffers hold rather than the bytes of the frames in them.
    static constexpr std::size_t MaxOutboxBytes = 8 * 1024 * 1024;
    // A connection whose client has this much unread no longer has its requests answered until it reads: a
    // client that asks and never reads waits in its own socket buffer instead of growing the server's memory.
    static constexpr std::size_t ServeBelowOutboxBytes = 256 * 1024;
    // A send buffer that grew past this for a burst is given back once the burst is written.
    static constexpr std::size_t KeptBufferBytes = 64 * 1024;

    // Past this many requests waiting in the queue the connection is no longer read until the host catches up.
    static constexpr std::size_t MaxQueuedRequests = 64;

    struct QueuedRequest {
        std::int32_t Id = 0;
        // Empty for nil or a union key this server does not know.
        std::unique_ptr<Models::Message> Message;
    };

    Session(asio::ip::tcp::socket socket, SessionHost& host, std::uint64_t id);

    void Start();

    // The requests received and not yet taken, in arrival order.
    bool HasRequests() const { return !inbox.empty(); }
    std::size_t QueuedRequestCount() const { return inbox.size(); }
    QueuedRequest TakeRequest();
    // Reads again once the queue has room (the host calls this after taking requests).
    void ResumeReading();
    // Closes a connection whose client has finished sending once everything it asked is answered and written.
    void CloseIfFinished();

    std::chrono::steady_clock::time_point ConnectedAt() const { return connectedAt; }
    // Since when the connection waits to authenticate: its connection, or the moment another connection of its
    // player took over.
    std::chrono::steady_clock::time_point WaitingSince() const { return waitingSince; }
    void WaitAgain() { waitingSince = std::chrono::steady_clock::now(); }
    // When the first byte of a frame still incomplete arrived; empty when no frame is incomplete, and while
    // the connection is not read (the rest may be waiting in its socket).
    std::optional<std::chrono::steady_clock::time_point> IncompleteFrameSince() const;
    // The reply frame carries the negated request id.
    void SendReply(std::int32_t requestId, const Models::Message* reply);
    // Events carry non-negative ids, counting up per connection.
    void SendEvent(const Models::Message& event);
    void Close(SessionCloseReason reason);

    // The memory the replies and events not yet written hold, and whether that is enough that no more requests
    // are answered for now.
    std::size_t OutboxHeldBytes() const { return pending.capacity() + writingNow.capacity(); }
    bool Backlogged() const { return pending.size() + writingNow.size() >= ServeBelowOutboxBytes; }
    std::uint64_t Id() const { return id; }
    bool IsOpen() const { return closeReason == SessionCloseReason::None; }
    SessionCloseReason CloseReason() const { return closeReason; }
    std::string RemoteText() const { return remoteText; }
    // The client's address without the port: what the limits per source count by.
    const std::string& RemoteAddress() const { return remoteAddress; }

    // The player this connection speaks for, once authentication or reconnection has succeeded.
    std::optional<int> PlayerId;
    // The device it authenticated as (the Google link moves this device).
    std::string DeviceId;
    // Kept by the host: a request of this connection is being answered; the connection waits in the host's round;
    // an authentication has succeeded on it (even one that only tells the client to update).
    bool AwaitingReply = false;
    bool Scheduled = false;
    bool Authenticated = false;
    // Told to update at authentication: it waits for the client to show that, without a time-out, but it is not
    // a player and stays among the connections that can be closed to make room.
    bool ToldToUpdate = false;
    // Its place among the connections waiting to authenticate (0: not among them); kept by the host.
    std::uint64_t WaitingTicket = 0;

private:
    void ReadSome();
    void OnBytes(std::span<const std::uint8_t> bytes);
    // Follows the frame boundaries; false for a frame too large. Sets frameBegan when a frame starts in bytes.
    bool ScanLengths(std::span<const std::uint8_t> bytes, bool& frameBegan);
    // Appends one frame to the outbox with append(buffer), then writes or closes when the client reads too little.
    template <class Append>
    void Enqueue(Append append);
    void WriteNext();
    void ReportHeld();

    asio::ip::tcp::socket socket;
    SessionHost& host;
    std::uint64_t id;
    std::string remoteText;
    std::string remoteAddress;
    Models::FrameReassembler reassembler;
    std::array<std::uint8_t, 4096> readBuffer{};

    // A shadow of the frame boundaries, so that a huge length is refused before the reassembler allocates.
    std::array<std::uint8_t, 4> lengthBytes{};
    std::size_t lengthBytesSeen = 0;
    std::int64_t frameBytesLeft = 0;
    std::chrono::steady_clock::time_point connectedAt;
    std::chrono::steady_clock::time_point waitingSince;
    std::optional<std::chrono::steady_clock::time_point> frameSince;

    std::deque<QueuedRequest> inbox;
    bool readPaused = false;
    bool reading = false;

    // Frames are appended to one buffer while the other is being written; the two swap when a write ends.
    std::vector<std::uint8_t> pending;
    std::vector<std::uint8_t> writingNow;
    std::size_t reportedHeld = 0;
    bool writing = false;
    bool peerFinished = false;
    std::int32_t nextEventId = 0;
    SessionCloseReason closeReason = SessionCloseReason::None;
};

} // namespace Quillmere::Server
