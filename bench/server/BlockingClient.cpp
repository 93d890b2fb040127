#include "bench/server/BlockingClient.h"

#include "bench/server/LoadFigures.h"
#include "messages/Frame.h"
#include "messages/UnionCodec.h"

namespace Quillmere::Load {

namespace M = Models;

bool BlockingClient::Connect(std::uint16_t port, const asio::ip::address& source) {
    asio::error_code error;
    socket.open(asio::ip::tcp::v4(), error);
    if (!error)
        socket.bind(asio::ip::tcp::endpoint(source, 0), error);
    if (!error)
        socket.connect(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), port), error);
    if (!error)
        socket.set_option(asio::ip::tcp::no_delay(true), error);
    return !error;
}

bool BlockingClient::Send(const std::vector<std::uint8_t>& bytes) {
    asio::error_code error;
    asio::write(socket, asio::buffer(bytes), error);
    return !error;
}

std::int32_t BlockingClient::ReadReply(std::unique_ptr<M::Message>* message) {
    for (;;) {
        std::uint8_t header[8];
        asio::error_code error;
        asio::read(socket, asio::buffer(header), error);
        if (error)
            return 0;
        const auto word = [&header](int at) {
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(header[at]) |
                                             (static_cast<std::uint32_t>(header[at + 1]) << 8) |
                                             (static_cast<std::uint32_t>(header[at + 2]) << 16) |
                                             (static_cast<std::uint32_t>(header[at + 3]) << 24));
        };
        const std::int32_t length = word(0);
        const std::int32_t id = word(4);
        if (length < 4 || length > M::MaxFrameLength)
            return 0;
        std::vector<std::uint8_t> body(static_cast<std::size_t>(length - 4));
        asio::read(socket, asio::buffer(body), error);
        if (error)
            return 0;
        if (id >= 0)
            continue;
        if (message)
            *message = M::DecodeUnion(body).Value;
        return id;
    }
}

double BlockingClient::Call(const M::Message& request) {
    std::vector<std::uint8_t> frame;
    const std::int32_t id = nextId++;
    M::AppendFrame(frame, id, &request);
    const auto sent = Clock::now();
    if (!Send(frame))
        return -1;
    std::unique_ptr<M::Message> reply;
    if (ReadReply(&reply) != -id)
        return -1;
    const auto* response = dynamic_cast<const M::ResponseMessage*>(reply.get());
    if (!response || response->RequestValidityState != M::RequestValidityState::Valid)
        return -1;
    return Milliseconds(Clock::now() - sent);
}

M::AuthenticateRequest Authentication(const std::string& device) {
    M::AuthenticateRequest request;
    request.DeviceID = device;
    request.AppVersion = "1.0.0";
    return request;
}

} // namespace Quillmere::Load
