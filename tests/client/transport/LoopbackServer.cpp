/*
 * Runs a one-client server on its own I/O thread and gives tests blocking waits on what that
 * thread has seen. Accepting leads to an optional TLS handshake and then to a read loop, in which
 * each read handler starts the next read. Flags and frames change under the mutex and are
 * announced through the condition variable. The write queue has no lock: Write and CloseClient
 * post their work to the I/O thread instead.
 */
#include "tests/client/transport/LoopbackServer.h"

#include "messages/UnionCodec.h"

#include <cstring>
#include <utility>

namespace Quillmere::Networking::Testing {
namespace {

void AppendLittleEndian(std::vector<std::uint8_t>& out, std::int32_t value) {
    // Goes through unsigned so the shifts work on the plain bit pattern: -1 becomes ff ff ff ff,
    // and 10485761 becomes 01 00 a0 00.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

} // namespace

std::vector<std::uint8_t> RawFrame(std::int32_t length, std::int32_t id, const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> out;
    AppendLittleEndian(out, length);
    AppendLittleEndian(out, id);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<std::uint8_t> MessageFrame(std::int32_t id, const Models::Message* message) {
    std::vector<std::uint8_t> out;
    Models::AppendFrame(out, id, message);
    return out;
}

std::vector<std::uint8_t> UnionBytes(const Models::Message& message) {
    return Models::EncodeUnion(&message);
}

LoopbackServer::LoopbackServer(std::shared_ptr<asio::ssl::context> tls)
    : acceptor(context, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0)), tlsContext(std::move(tls)) {
    port = acceptor.local_endpoint().port();
    // Must come before the thread starts: run() returns as soon as the context has no work, and
    // the pending accept is that work.
    Accept();
    thread = std::thread([this] { context.run(); });
}

LoopbackServer::~LoopbackServer() {
    context.stop();
    // After the join no handler can be running, so the members can be destroyed.
    thread.join();
}

void LoopbackServer::Accept() {
    socket = std::make_unique<asio::ip::tcp::socket>(context);
    acceptor.async_accept(*socket, [this](const asio::error_code& error) {
        if (error)
            return;
        socket->set_option(asio::ip::tcp::no_delay(true));
        if (!tlsContext) {
            {
                std::lock_guard lock(mutex);
                clientReady = true;
            }
            Notify();
            BeginRead();
            return;
        }
        tlsStream = std::make_unique<asio::ssl::stream<asio::ip::tcp::socket&>>(*socket, *tlsContext);
        tlsStream->async_handshake(asio::ssl::stream_base::server, [this](const asio::error_code& result) {
            {
                std::lock_guard lock(mutex);
                clientReady = !result;
                handshakeFailed = static_cast<bool>(result);
                // A failed handshake also counts as a departed client, so WaitForClientGone need
                // not run into its limit.
                clientGone = static_cast<bool>(result);
            }
            Notify();
            if (!result) {
                BeginRead();
                return;
            }
            asio::error_code ignored;
            socket->close(ignored);
        });
    });
}

void LoopbackServer::BeginRead() {
    auto handler = [this](const asio::error_code& error, std::size_t count) {
        if (error) {
            {
                std::lock_guard lock(mutex);
                clientGone = true;
            }
            Notify();
            return;
        }
        std::vector<ReceivedFrame> arrived;
        const auto result = reassembler.Feed(std::span<const std::uint8_t>(buffer.data(), count),
            [&arrived](std::int32_t id, std::span<const std::uint8_t> body) {
                // The body is a view into data the next read may overwrite, so it is copied.
                arrived.push_back(ReceivedFrame{id, std::vector<std::uint8_t>(body.begin(), body.end())});
                return Models::FrameResult::Ok();
            });
        {
            std::lock_guard lock(mutex);
            for (auto& frame : arrived)
                frames.push_back(std::move(frame));
            if (!result)
                clientGone = true;
        }
        Notify();
        if (result)
            BeginRead();
    };
    if (tlsStream)
        tlsStream->async_read_some(asio::buffer(buffer), handler);
    else
        socket->async_read_some(asio::buffer(buffer), handler);
}

void LoopbackServer::Write(std::vector<std::uint8_t> bytes) {
    asio::post(context, [this, bytes = std::move(bytes)]() mutable {
        writes.push_back(std::move(bytes));
        // One write at a time: async_write may send a buffer in several pieces, and two
        // overlapping writes could mix their bytes.
        if (!writing)
            BeginWrite();
    });
}

void LoopbackServer::BeginWrite() {
    writing = true;
    auto handler = [this](const asio::error_code& error, std::size_t) {
        // The buffer handed to asio only points at the front entry, so that entry stays queued
        // until its write has ended.
        writes.pop_front();
        writing = false;
        if (!error && !writes.empty())
            BeginWrite();
    };
    if (tlsStream)
        asio::async_write(*tlsStream, asio::buffer(writes.front()), handler);
    else
        asio::async_write(*socket, asio::buffer(writes.front()), handler);
}

void LoopbackServer::CloseClient() {
    // Runs after the Write calls made before it have been queued, but doesn't wait for their bytes
    // to go out. A test that needs them delivered must wait for that first.
    asio::post(context, [this] {
        asio::error_code ignored;
        socket->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        socket->close(ignored);
    });
}

void LoopbackServer::Notify() {
    changed.notify_all();
}

bool LoopbackServer::WaitForClient(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    // Returns at once if the client is already there, and otherwise gives the flag's value when
    // the limit runs out.
    return changed.wait_for(lock, limit, [this] { return clientReady; });
}

bool LoopbackServer::WaitForFrames(std::size_t count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, limit, [&] { return frames.size() >= count; });
}

bool LoopbackServer::WaitForClientGone(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, limit, [this] { return clientGone; });
}

std::vector<ReceivedFrame> LoopbackServer::Frames() const {
    std::lock_guard lock(mutex);
    return frames;
}

std::size_t LoopbackServer::FrameCount() const {
    std::lock_guard lock(mutex);
    return frames.size();
}

bool LoopbackServer::HandshakeFailed() const {
    std::lock_guard lock(mutex);
    return handshakeFailed;
}

} // namespace Quillmere::Networking::Testing
