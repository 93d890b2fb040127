#pragma once
// A blocking client of the game protocol for the load tool's scenarios that run a few clients on threads of their
// own: connect (from a loopback address of its choosing), send, read the next reply, call and time.

#include "messages/Message.h"
#include "messages/Records.h"

#include <asio.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quillmere::Load {

class BlockingClient {
public:
    explicit BlockingClient(asio::io_context& io) : socket(io) {}

    bool Connect(std::uint16_t port, const asio::ip::address& source = asio::ip::address_v4::loopback());
    bool Send(const std::vector<std::uint8_t>& bytes);
    // The next reply's id (events are skipped); 0 when the connection fails.
    std::int32_t ReadReply(std::unique_ptr<Models::Message>* message = nullptr);
    // Sends the request and waits for its reply: the reply time in ms, or a negative number on failure (an
    // Invalid reply included).
    double Call(const Models::Message& request);

    std::int32_t NextId() const { return nextId; }
    void SkipIds(std::int32_t count) { nextId += count; }

private:
    asio::ip::tcp::socket socket;
    std::int32_t nextId = 1;
};

Models::AuthenticateRequest Authentication(const std::string& device);

} // namespace Quillmere::Load
