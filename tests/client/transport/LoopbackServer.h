#pragma once
// The scripted far end of a connection: a TCP (optionally TLS) server on 127.0.0.1 with an ephemeral port
// that accepts one client, collects the frames it sends and writes whatever bytes the test scripts.

#include "messages/Frame.h"
#include "messages/Message.h"

#include <asio.hpp>
#include <asio/ssl.hpp>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Quillmere::Networking::Testing {

struct ReceivedFrame {
    std::int32_t Id = 0;
    std::vector<std::uint8_t> Body; // the union value after the id
};

// Bytes of one frame as it travels: L, then id, then body. L is given separately so tests can lie about it.
std::vector<std::uint8_t> RawFrame(std::int32_t length, std::int32_t id, const std::vector<std::uint8_t>& body);
// A well-formed frame carrying message (nil when null).
std::vector<std::uint8_t> MessageFrame(std::int32_t id, const Models::Message* message);
// The union value of message, as the client's encoder writes it.
std::vector<std::uint8_t> UnionBytes(const Models::Message& message);

class LoopbackServer {
public:
    // tls: the server's TLS context (certificate and key loaded), or null for plain TCP.
    explicit LoopbackServer(std::shared_ptr<asio::ssl::context> tls = nullptr);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::uint16_t Port() const { return port; }

    // True once a client is connected (and, under TLS, its handshake is done).
    bool WaitForClient(std::chrono::milliseconds limit);
    bool WaitForFrames(std::size_t count, std::chrono::milliseconds limit);
    // True once the client has closed its side (or the connection broke).
    bool WaitForClientGone(std::chrono::milliseconds limit);
    std::vector<ReceivedFrame> Frames() const;
    std::size_t FrameCount() const;
    // True when a client's TLS handshake failed.
    bool HandshakeFailed() const;

    // Writes bytes as given, after everything written before.
    void Write(std::vector<std::uint8_t> bytes);
    void CloseClient();

private:
    void Accept();
    void BeginRead();
    void BeginWrite();
    void Notify();

    asio::io_context context;
    asio::ip::tcp::acceptor acceptor;
    std::shared_ptr<asio::ssl::context> tlsContext;
    std::unique_ptr<asio::ip::tcp::socket> socket;
    std::unique_ptr<asio::ssl::stream<asio::ip::tcp::socket&>> tlsStream;
    std::array<std::uint8_t, 4096> buffer{};
    Models::FrameReassembler reassembler;
    std::deque<std::vector<std::uint8_t>> writes; // I/O thread only
    bool writing = false;                         // I/O thread only
    std::uint16_t port = 0;

    mutable std::mutex mutex;
    std::condition_variable changed;
    bool clientReady = false;
    bool clientGone = false;
    bool handshakeFailed = false;
    std::vector<ReceivedFrame> frames;

    std::thread thread;
};

} // namespace Quillmere::Networking::Testing
