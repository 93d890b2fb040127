/*
 * Talks the game's framed protocol over a blocking IPv4 socket. Outgoing requests are framed with
 * rising positive ids and written by SendBytes; a reply carries the negated id of its request, and
 * frames with other ids count as events. Incoming bytes go through Receive into the reassembler,
 * whole frames wait in arrived, and ReadFrame hands them one at a time to the calls that sort
 * replies from events. Those calls fix one deadline at the start, so a stream of events cannot
 * prolong a wait. Connect must succeed before anything is sent or read, and ReadRaw and
 * WaitForClose bypass the framing altogether.
 */
#include "tests/server/TestClient.h"

#include "messages/Frame.h"
#include "messages/UnionCodec.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Quillmere::Server::Testing {

TestClient::~TestClient() {
    Disconnect();
}

// Drops any earlier connection first, even if the new one then fails. The frame state, queued
// events and ids are reset only on success, while the receive buffer limit carries over to later
// connections.
bool TestClient::Connect(std::uint16_t port, const char* source) {
    Disconnect();
    socketFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0)
        return false;
    // Set before connecting, because TCP settles its window scaling during the handshake.
    if (receiveBufferBytes > 0)
        ::setsockopt(socketFd, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof receiveBufferBytes);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // The local port stays 0, so the system picks a free one; only the source address is fixed.
    if (::inet_pton(AF_INET, source, &local.sin_addr) != 1 ||
        ::bind(socketFd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        Disconnect();
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        Disconnect();
        return false;
    }
    // Small frames leave at once instead of waiting for earlier data to be acknowledged.
    int on = 1;
    ::setsockopt(socketFd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    closed = false;
    nextId = 1;
    events.clear();
    reassembler = {};
    arrived.clear();
    return true;
}

// May be called repeatedly, since the descriptor is reset to -1. Frames and events already
// received are kept and can still be read.
void TestClient::Disconnect() {
    if (socketFd >= 0)
        ::close(socketFd);
    socketFd = -1;
    closed = true;
}

// Blocks without a deadline while the peer takes no data. False can mean that part of the bytes
// went out.
bool TestClient::SendBytes(std::span<const std::uint8_t> bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
        // SIGPIPE, which would end the test process. A send may also take only part of the data,
        // hence the loop.
        const ssize_t n = ::send(socketFd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void TestClient::ReadRaw(std::string& bytes, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (socketFd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // A negative timeout would make poll wait forever, so an expired deadline has to return
        // here. The cast truncates: with 0.4 ms left the count is 0 and the wait is over.
        if (left.count() <= 0)
            return;
        pollfd poller{socketFd, POLLIN, 0};
        const int ready = ::poll(&poller, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return;
        char chunk[4096];
        const ssize_t n = ::recv(socketFd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            closed = true;
            return;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
}

// Makes one successful read at most. True means bytes arrived, not that a frame is complete, so
// ReadFrame calls it again until one is.
bool TestClient::Receive(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd poller{socketFd, POLLIN, 0};
        const int ready = ::poll(&poller, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        std::uint8_t chunk[4096];
        const ssize_t n = ::recv(socketFd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            closed = true;
            return false;
        }
        // One chunk may finish several frames or none; the handler runs for each finished one and
        // queues it in arrived.
        const Models::FrameResult fed = reassembler.Feed(
            std::span<const std::uint8_t>(chunk, static_cast<std::size_t>(n)),
            [this](std::int32_t id, std::span<const std::uint8_t> body) {
                Models::DecodeResult decoded = Models::DecodeUnion(body);
                if (!decoded)
                    return Models::FrameResult::Failed(Models::FrameError::Handler, "the frame does not decode");
                arrived.push_back(Frame{id, std::move(decoded.Value)});
                return Models::FrameResult::Ok();
            });
        // After a framing or decoding error the stream cannot be followed further, so the
        // connection is dropped. Frames queued before the bad one remain readable.
        if (!fed) {
            Disconnect();
            return false;
        }
        return true;
    }
}

std::optional<TestClient::Frame> TestClient::ReadFrame(std::chrono::steady_clock::time_point deadline) {
    // The queue is checked before the connection state, so frames received ahead of a close are
    // still delivered.
    while (arrived.empty())
        if (closed || socketFd < 0 || !Receive(deadline))
            return std::nullopt;
    Frame frame = std::move(arrived.front());
    arrived.pop_front();
    return frame;
}

std::unique_ptr<Models::Message> TestClient::CallAny(const Models::Message& request, std::chrono::milliseconds wait,
                                                     bool* gotReply) {
    if (gotReply)
        *gotReply = false;
    const std::int32_t id = nextId++;
    std::vector<std::uint8_t> frame;
    Models::AppendFrame(frame, id, &request);
    if (!SendBytes(frame))
        return nullptr;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::optional<Frame> received = ReadFrame(deadline)) {
        // Request 3 is answered by frame -3. A reply with a different negative id, such as a late
        // one to a call that timed out, is discarded below.
        if (received->Id == -id) {
            if (gotReply)
                *gotReply = true;
            // May be null for a nil reply, which is why gotReply is set first.
            return std::move(received->Message);
        }
        if (received->Id >= 0 && received->Message)
            events.push_back(std::move(received->Message));
    }
    return nullptr;
}

std::unique_ptr<Models::Message> TestClient::WaitEventOf(const std::type_info& type, std::chrono::milliseconds wait) {
    const auto take = [&]() -> std::unique_ptr<Models::Message> {
        for (auto it = events.begin(); it != events.end(); ++it)
            if (typeid(**it) == type) {
                std::unique_ptr<Models::Message> event = std::move(*it);
                events.erase(it);
                return event;
            }
        return nullptr;
    };
    if (auto event = take())
        return event;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::optional<Frame> received = ReadFrame(deadline)) {
        // Replies met while waiting for an event are dropped, not kept for a later call.
        if (received->Id < 0 || !received->Message)
            continue;
        if (typeid(*received->Message) == type)
            return std::move(received->Message);
        events.push_back(std::move(received->Message));
    }
    return nullptr;
}

// Lasts the full wait unless the connection ends sooner. Events are queued and replies discarded.
void TestClient::Pump(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::optional<Frame> received = ReadFrame(deadline))
        if (received->Id >= 0 && received->Message)
            events.push_back(std::move(received->Message));
}

std::vector<std::int32_t> TestClient::ReadReplyIds(std::size_t count, std::chrono::milliseconds wait) {
    std::vector<std::int32_t> ids;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (ids.size() < count) {
        std::optional<Frame> received = ReadFrame(deadline);
        if (!received)
            break;
        // Any negative id counts, nil replies included, without checking that this client sent the
        // matching request.
        if (received->Id < 0)
            ids.push_back(received->Id);
        else if (received->Message)
            events.push_back(std::move(received->Message));
    }
    return ids;
}

std::vector<TestClient::Reply> TestClient::Pipeline(const std::vector<const Models::Message*>& requests,
                                                    std::chrono::milliseconds wait) {
    std::vector<std::uint8_t> bytes;
    // With nextId at 4, three requests take ids 4, 5 and 6, and their replies carry -4, -5 and -6.
    for (const Models::Message* request : requests)
        Models::AppendFrame(bytes, nextId++, request);
    std::vector<Reply> replies;
    if (!SendBytes(bytes))
        return replies;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (replies.size() < requests.size()) {
        std::optional<Frame> received = ReadFrame(deadline);
        if (!received)
            break;
        if (received->Id < 0)
            replies.push_back(Reply{received->Id, std::move(received->Message)});
        else if (received->Message)
            events.push_back(std::move(received->Message));
    }
    return replies;
}

// Data still arriving is read and thrown away, because the end of the stream shows only after
// everything before it has been received. Those bytes never reach the reassembler.
bool TestClient::WaitForClose(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::uint8_t scratch[256];
    while (!closed) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd poller{socketFd, POLLIN, 0};
        const int ready = ::poll(&poller, 1, static_cast<int>(left.count()));
        if (ready <= 0)
            continue;
        const ssize_t n = ::recv(socketFd, scratch, sizeof scratch, 0);
        if (n <= 0)
            closed = true;
    }
    return true;
}

} // namespace Quillmere::Server::Testing
