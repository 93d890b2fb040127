#include "bench/server/LoadClient.h"

#include "messages/Frame.h"
#include "messages/Records.h"
#include "messages/UnionCodec.h"

namespace Quillmere::Load {
namespace {

std::int32_t ReadInt(const std::uint8_t* bytes) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                                     (static_cast<std::uint32_t>(bytes[2]) << 16) |
                                     (static_cast<std::uint32_t>(bytes[3]) << 24));
}

} // namespace

LoadClient::LoadClient(asio::io_context& io, asio::ip::tcp::endpoint endpoint, std::string device, int pings,
                       LoadResult& results, std::function<void()> finished)
    : socket(io), server(endpoint), deviceId(std::move(device)), pingsLeft(pings), result(results),
      onDone(std::move(finished)), wait(io) {}

void LoadClient::PingEvery(std::chrono::milliseconds every, std::chrono::steady_clock::time_point end) {
    interval = every;
    until = end;
}

void LoadClient::Start() {
    asio::error_code opening;
    socket.open(asio::ip::tcp::v4(), opening);
    if (!opening)
        socket.bind(asio::ip::tcp::endpoint(source, 0), opening);
    if (opening) {
        Finish(true);
        return;
    }
    socket.async_connect(server, [self = shared_from_this()](const asio::error_code& error) {
        if (error) {
            self->Finish(true);
            return;
        }
        asio::error_code ignored;
        self->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        self->SendNext();
    });
}

void LoadClient::Abort() {
    Finish(true);
}

void LoadClient::SendNext() {
    if (done)
        return;
    outgoing.clear();
    if (!authenticated) {
        Models::AuthenticateRequest request;
        request.DeviceID = deviceId;
        request.AppVersion = "1.0.0";
        Models::AppendFrame(outgoing, nextId, &request);
    } else {
        Models::PingRequest ping;
        Models::AppendFrame(outgoing, nextId, &ping);
    }
    sentAt = std::chrono::steady_clock::now();
    asio::async_write(socket, asio::buffer(outgoing), [self = shared_from_this()](const asio::error_code& error, std::size_t) {
        if (error)
            self->Finish(true);
        else
            self->ReadReply();
    });
}

void LoadClient::ReadReply() {
    asio::async_read(socket, asio::buffer(header), [self = shared_from_this()](const asio::error_code& error, std::size_t) {
        if (error)
            return self->Finish(true);
        const std::int32_t length = ReadInt(self->header);
        if (length < 4 || length > Models::MaxFrameLength)
            return self->Finish(true);
        self->body.resize(static_cast<std::size_t>(length - 4));
        asio::async_read(self->socket, asio::buffer(self->body), [self](const asio::error_code& bodyError, std::size_t) {
            if (bodyError)
                return self->Finish(true);
            const double elapsed =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - self->sentAt).count();
            // Events (non-negative ids) are not expected here; any other reply than ours is a failure.
            if (ReadInt(self->header + 4) != -self->nextId)
                return self->Finish(true);
            const Models::DecodeResult decoded = Models::DecodeUnion(self->body);
            const auto* reply = dynamic_cast<const Models::ResponseMessage*>(decoded.Value.get());
            if (!reply || reply->RequestValidityState != Models::RequestValidityState::Valid)
                return self->Finish(true);
            ++self->nextId;
            if (!self->authenticated) {
                self->authenticated = true;
                self->result.AuthenticateMilliseconds.push_back(elapsed);
                if (self->onAuthenticated)
                    self->onAuthenticated();
            } else {
                self->result.PingMilliseconds.push_back(elapsed);
                --self->pingsLeft;
            }
            if (self->interval.count() > 0) {
                if (std::chrono::steady_clock::now() >= self->until)
                    return self->Finish(false);
                self->wait.expires_after(self->interval);
                self->wait.async_wait([self](const asio::error_code& waitError) {
                    if (!waitError)
                        self->SendNext();
                });
                return;
            }
            if (self->pingsLeft <= 0)
                return self->Finish(false);
            self->SendNext();
        });
    });
}

void LoadClient::Finish(bool failed) {
    if (done)
        return;
    done = true;
    if (failed)
        ++result.Failures;
    asio::error_code ignored;
    wait.cancel();
    socket.close(ignored);
    onDone();
}

} // namespace Quillmere::Load
