#pragma once
// A small blocking client of the game protocol for tests: frames over a loopback socket, replies matched to
// requests by id, events kept in arrival order.

#include "messages/Frame.h"
#include "messages/Message.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>

namespace Quillmere::Server::Testing {

class TestClient {
public:
    static constexpr std::chrono::milliseconds DefaultWait{5000};

    TestClient() = default;
    ~TestClient();
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    // Connects to 127.0.0.1:port, from the loopback address given (any of 127.0.0.0/8), so that a test can play
    // clients of different addresses.
    bool Connect(std::uint16_t port, const char* source = "127.0.0.1");
    void Disconnect();
    // For the connections made from here on: a fixed receive buffer of this many bytes instead of one the system
    // grows (to tens of megabytes on loopback), so that a client that does not read soon stops taking data.
    void LimitReceiveBuffer(int bytes) { receiveBufferBytes = bytes; }

    // Sends the request and waits for its reply, keeping events that arrive meanwhile. Empty when the
    // connection ends or nothing comes in time; a reply of another type also gives empty.
    template <class Reply>
    std::unique_ptr<Reply> Call(const Models::Message& request, std::chrono::milliseconds wait = DefaultWait) {
        std::unique_ptr<Models::Message> reply = CallAny(request, wait);
        if (!reply || typeid(*reply) != typeid(Reply))
            return nullptr;
        return std::unique_ptr<Reply>(static_cast<Reply*>(reply.release()));
    }
    // The same for any reply; gotReply tells a nil reply apart from none.
    std::unique_ptr<Models::Message> CallAny(const Models::Message& request, std::chrono::milliseconds wait,
                                             bool* gotReply = nullptr);

    // The first queued or arriving event of type T (earlier events of other types stay queued).
    template <class T>
    std::unique_ptr<T> WaitEvent(std::chrono::milliseconds wait = DefaultWait) {
        std::unique_ptr<Models::Message> event = WaitEventOf(typeid(T), wait);
        return std::unique_ptr<T>(static_cast<T*>(event.release()));
    }
    std::deque<std::unique_ptr<Models::Message>>& Events() { return events; }

    // Raw access for malformed input.
    bool SendBytes(std::span<const std::uint8_t> bytes);
    // Appends whatever bytes arrive until the server closes the connection or the wait is over (for protocols
    // other than the game's).
    void ReadRaw(std::string& bytes, std::chrono::milliseconds wait);
    // True when the server closes the connection within the wait.
    bool WaitForClose(std::chrono::milliseconds wait = DefaultWait);
    // Reads whatever frames arrive within the wait.
    void Pump(std::chrono::milliseconds wait);
    // Reads until count replies have come or the wait is over: the replies' frame ids in arrival order (events
    // that arrive meanwhile are kept).
    std::vector<std::int32_t> ReadReplyIds(std::size_t count, std::chrono::milliseconds wait);

    // Sends every request in one write without waiting (ids counting up), then reads their replies: the replies'
    // frame ids and records in arrival order, as many as came within the wait.
    struct Reply {
        std::int32_t Id = 0;
        std::unique_ptr<Models::Message> Message;
    };
    std::vector<Reply> Pipeline(const std::vector<const Models::Message*>& requests, std::chrono::milliseconds wait);

    std::int32_t NextId() const { return nextId; }

private:
    struct Frame {
        std::int32_t Id = 0;
        std::unique_ptr<Models::Message> Message;
    };
    // One frame, or empty on time-out, close or a frame that does not decode (which also closes). A frame that
    // is not complete by the deadline stays in the reassembler for the next read.
    std::optional<Frame> ReadFrame(std::chrono::steady_clock::time_point deadline);
    // Feeds whatever the socket holds to the reassembler, waiting until the deadline for the first bytes.
    bool Receive(std::chrono::steady_clock::time_point deadline);
    std::unique_ptr<Models::Message> WaitEventOf(const std::type_info& type, std::chrono::milliseconds wait);

    int socketFd = -1;
    int receiveBufferBytes = 0;
    bool closed = false;
    std::int32_t nextId = 1;
    Models::FrameReassembler reassembler;
    std::deque<Frame> arrived; // whole frames not yet read
    std::deque<std::unique_ptr<Models::Message>> events;
};

} // namespace Quillmere::Server::Testing
