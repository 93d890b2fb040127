#include "bench/server/LoadClient.h"

#include "messages/Records.h"
#include "messages/UnionCodec.h"

#include <algorithm>

namespace Quillmere::Load {

LoadClient::LoadClient(asio::io_context& io, asio::ip::tcp::endpoint endpoint, std::string device, int pings,
                       LoadResult& results, std::function<void()> finished)
    : socket(io), server(endpoint), deviceId(std::move(device)), pingsLeft(pings), pingsToSend(pings),
      result(results), onDone(std::move(finished)), wait(io) {}

// A non-zero interval switches the client to timed mode, where the number of pings left no longer
// ends the run.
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
        self->SendAuthentication();
        self->ReadReplies();
    });
}

void LoadClient::Abort() {
    Finish(true);
}

void LoadClient::SendAuthentication() {
    Models::AuthenticateRequest request;
    request.DeviceID = deviceId;
    request.AppVersion = "1.0.0";
    Models::AppendFrame(outgoing, nextId++, &request);
    sentAt.push_back(std::chrono::steady_clock::now());
    Write();
}

void LoadClient::SendPings(int count) {
    // Pinging at an interval goes on until the moment, not until a number of pings.
    const int sending = interval.count() > 0 ? count : std::min(count, pingsToSend);
    if (interval.count() == 0)
        pingsToSend -= sending;
    const Models::PingRequest ping;
    const auto now = std::chrono::steady_clock::now();
    for (int i = 0; i < sending; ++i) {
        Models::AppendFrame(outgoing, nextId++, &ping);
        sentAt.push_back(now);
    }
    Write();
}

void LoadClient::Write() {
    if (writing || outgoing.empty() || done)
        return;
    writing = true;
    std::swap(outgoing, inWrite);
    asio::async_write(socket, asio::buffer(inWrite), [self = shared_from_this()](const asio::error_code& error, std::size_t) {
        self->writing = false;
        self->inWrite.clear();
        if (error)
            return self->Finish(true);
        self->Write();
    });
}

void LoadClient::ReadReplies() {
    socket.async_read_some(asio::buffer(incoming), [self = shared_from_this()](const asio::error_code& error,
                                                                               std::size_t count) {
        if (self->done)
            return;
        if (error)
            return self->Finish(true);
        self->repliesThisRead = 0;
        const Models::FrameResult fed = self->reassembler.Feed(
            std::span<const std::uint8_t>(self->incoming.data(), count),
            [&self](std::int32_t id, std::span<const std::uint8_t> body) {
                if (self->done || self->OnReply(id, body))
                    return Models::FrameResult::Ok();
                return Models::FrameResult::Failed(Models::FrameError::Handler, "unexpected reply");
            });
        if (!fed)
            return self->Finish(true);
        if (self->done)
            return;
        // Every reply of this read is replaced by a new ping, all of them in one write.
        if (self->repliesThisRead > 0)
            self->SendPings(self->repliesThisRead);
        self->ReadReplies();
    });
}

bool LoadClient::OnReply(std::int32_t id, std::span<const std::uint8_t> body) {
    // Events (non-negative ids) are not expected here; any other reply than the oldest one asked is a failure.
    if (id != -awaitedId || sentAt.empty()) {
        Finish(true);
        return false;
    }
    const Models::DecodeResult decoded = Models::DecodeUnion(body);
    const auto* reply = dynamic_cast<const Models::ResponseMessage*>(decoded.Value.get());
    if (!reply || reply->RequestValidityState != Models::RequestValidityState::Valid) {
        Finish(true);
        return false;
    }
    const auto now = std::chrono::steady_clock::now();
    const double elapsed = std::chrono::duration<double, std::milli>(now - sentAt.front()).count();
    sentAt.pop_front();
    ++awaitedId;
    const bool firstReply = !authenticated;
    if (firstReply) {
        authenticated = true;
        result.AuthenticateMilliseconds.push_back(elapsed);
        if (onAuthenticated)
            onAuthenticated();
    } else {
        result.PingMilliseconds.push_back(elapsed);
        --pingsLeft;
    }
    if (interval.count() > 0) {
        if (now >= until) {
            Finish(false);
            return true;
        }
        wait.expires_after(interval);
        wait.async_wait([self = shared_from_this()](const asio::error_code& waitError) {
            if (!waitError && !self->done)
                self->SendPings(1);
        });
        return true;
    }
    if (pingsLeft <= 0) {
        Finish(false);
        return true;
    }
    // The first pings go out together once authenticated; later ones replace the replies of a read.
    if (firstReply)
        SendPings(pipelineDepth);
    else
        ++repliesThisRead;
    return true;
}

void LoadClient::Finish(bool failed) {
    if (done)
        return;
    // Set before the socket is closed: the aborted handlers call Finish again, and must neither
    // count a failure nor call onDone twice.
    done = true;
    if (failed)
        ++result.Failures;
    asio::error_code ignored;
    wait.cancel();
    socket.close(ignored);
    onDone();
}

} // namespace Quillmere::Load
