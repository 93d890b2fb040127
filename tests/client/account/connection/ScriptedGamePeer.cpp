/*
 * Plays the server's side of the game protocol on a background thread that runs a single asio
 * context. One chain of handlers accepts clients and another reads from each of them; complete
 * frames go to Handle, which records the request and may write a reply under the negated id. The
 * script settings, the records and the client list are shared with the test's thread and guarded
 * by one mutex. Work on the sockets from the test's side is posted to the context instead, so it
 * takes effect some time after the call returns.
 */
#include "tests/client/account/connection/ScriptedGamePeer.h"

#include "messages/UnionCodec.h"
#include "tests/support/Waiting.h"

#include <algorithm>

namespace Quillmere::Account::Testing {

ScriptedGamePeer::ScriptedGamePeer() : ScriptedGamePeer(0) {}

// Port 0 lets the system choose one, which is then read back from the acceptor. The last argument
// allows address reuse, so a server can come back on a port that was in use moments ago. The work
// guard keeps run() going even when no accept or read is pending.
ScriptedGamePeer::ScriptedGamePeer(std::uint16_t fixedPort)
    : work(asio::make_work_guard(context)),
      acceptor(context, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), fixedPort), true) {
    port = acceptor.local_endpoint().port();
    // Queued before the thread starts, so the acceptor is not touched from two threads.
    Accept();
    thread = std::thread([this] { context.run(); });
}

ScriptedGamePeer::~ScriptedGamePeer() {
    // The work guard would keep run() from returning, so the context must be stopped before the
    // join.
    context.stop();
    thread.join();
}

void ScriptedGamePeer::Accept() {
    // The socket must exist before the accept starts; the handler's copy of the pointer keeps it
    // alive until then and passes it on to Read.
    auto client = std::make_shared<Client>(context);
    acceptor.async_accept(client->Socket, [this, client](const asio::error_code& error) {
        // Ends the accept chain, as happens when StopListening closes the acceptor.
        if (error)
            return;
        client->Socket.set_option(asio::ip::tcp::no_delay(true));
        {
            // Listed and counted under one lock, so a client that WaitForAccepted has seen is also
            // one that DropClients and SendEvent will find.
            std::lock_guard lock(mutex);
            clients.push_back(client);
            ++accepted;
        }
        Read(client);
        Accept();
    });
}

void ScriptedGamePeer::Read(const std::shared_ptr<Client>& client) {
    client->Socket.async_read_some(asio::buffer(client->Buffer), [this, client](const asio::error_code& error,
                                                                     std::size_t count) {
        if (error) {
            std::lock_guard lock(mutex);
            client->Open = false;
            return;
        }
        // A read may end in the middle of a frame or carry several. The reassembler keeps the rest
        // between reads and calls the handler once for each complete frame.
        const auto result = client->Reassembler.Feed(std::span<const std::uint8_t>(client->Buffer.data(), count),
            [&](std::int32_t id, std::span<const std::uint8_t> body) {
                Handle(client, id, body);
                return Models::FrameResult{};
            });
        if (result.Error != Models::FrameError::None) {
            asio::error_code ignored;
            client->Socket.close(ignored);
            return;
        }
        Read(client);
    });
}

void ScriptedGamePeer::Handle(const std::shared_ptr<Client>& client, std::int32_t id, std::span<const std::uint8_t> body) {
    Models::DecodeResult decoded = Models::DecodeUnion(body);
    if (!decoded.Value)
        return;
    const Models::Message& request = *decoded.Value;
    const std::string name = request.TypeName();
    bool pings = false;
    bool reconnects = true;
    Models::ReconnectResponse reconnect;
    Responder respond;
    {
        // The settings are copied under the lock and used after it is released, so a responder may
        // call this peer's own methods without blocking on the mutex.
        std::lock_guard lock(mutex);
        received.push_back(name);
        if (const auto* asked = dynamic_cast<const Models::ReconnectRequest*>(&request))
            reconnectDeviceIds.push_back(asked->DeviceID.value_or(""));
        // The ping is already in the received list at this point; the stored pointer keeps its
        // client alive until the release.
        if (name == "PingRequest" && holdPings) {
            heldPings.emplace_back(client, id);
            return;
        }
        pings = answerPings;
        reconnects = answerReconnects;
        reconnect.Result = reconnectResult;
        reconnect.IsInRoom = reconnectInRoom;
        respond = responder;
    }
    if (name == "PingRequest") {
        if (pings) {
            Models::PingResponse pong;
            pong.HasConnection = true;
            // A reply carries the negated id of its request: request 7 is answered as -7. Events
            // use 0, which matches no request.
            Write(client, -id, &pong);
        }
        return;
    }
    if (name == "ReconnectRequest") {
        if (reconnects)
            Write(client, -id, &reconnect);
        return;
    }
    if (respond) {
        if (std::unique_ptr<Models::Message> reply = respond(request))
            Write(client, -id, reply.get());
    }
}

void ScriptedGamePeer::Write(const std::shared_ptr<Client>& client, std::int32_t id, const Models::Message* message) {
    auto frame = std::make_shared<std::vector<std::uint8_t>>();
    Models::AppendFrame(*frame, id, message);
    // Frames are small; one write each keeps them whole and in order on this single I/O thread.
    asio::error_code ignored;
    // A failed write is ignored because the client may have just gone; the pending read reports
    // that.
    asio::write(client->Socket, asio::buffer(*frame), ignored);
}

void ScriptedGamePeer::AnswerPings(bool answer) {
    std::lock_guard lock(mutex);
    answerPings = answer;
}

void ScriptedGamePeer::HoldPings(bool hold) {
    std::lock_guard lock(mutex);
    holdPings = hold;
}

void ScriptedGamePeer::ReleaseHeldPings() {
    asio::post(context, [this] {
        std::vector<std::pair<std::shared_ptr<Client>, std::int32_t>> held;
        {
            std::lock_guard lock(mutex);
            // Swapping empties the list under the lock, so a second release does not answer the
            // same pings again. Turning HoldPings off does not answer those already held.
            held.swap(heldPings);
        }
        Models::PingResponse pong;
        pong.HasConnection = true;
        for (const auto& [client, id] : held)
            Write(client, -id, &pong);
    });
}

void ScriptedGamePeer::AnswerReconnects(bool answer) {
    std::lock_guard lock(mutex);
    answerReconnects = answer;
}

void ScriptedGamePeer::SetReconnectResponse(Models::ReconnectResponseResult result, bool isInRoom) {
    std::lock_guard lock(mutex);
    reconnectResult = result;
    reconnectInRoom = isInRoom;
}

void ScriptedGamePeer::SetResponder(Responder value) {
    std::lock_guard lock(mutex);
    responder = std::move(value);
}

std::vector<std::string> ScriptedGamePeer::Received() const {
    std::lock_guard lock(mutex);
    return received;
}

std::vector<std::string> ScriptedGamePeer::ReconnectDeviceIds() const {
    std::lock_guard lock(mutex);
    return reconnectDeviceIds;
}

int ScriptedGamePeer::CountReceived(const std::string& typeName) const {
    std::lock_guard lock(mutex);
    return static_cast<int>(std::count(received.begin(), received.end(), typeName));
}

int ScriptedGamePeer::Accepted() const {
    std::lock_guard lock(mutex);
    return accepted;
}

bool ScriptedGamePeer::WaitForAccepted(int count, std::chrono::milliseconds limit) const {
    // Waits for at least this many, so a test that needs an exact number compares Accepted()
    // afterwards.
    return TestSupport::WaitUntil([&] { return Accepted() >= count; }, limit);
}

int ScriptedGamePeer::OpenClients() const {
    std::lock_guard lock(mutex);
    return static_cast<int>(std::count_if(clients.begin(), clients.end(), [](const auto& c) { return c->Open; }));
}

void ScriptedGamePeer::SendEvent(const Models::Message& event) {
    // The event may be a temporary of the caller, and the posted work runs later, so it needs its
    // own copy.
    std::shared_ptr<Models::Message> copy(event.Clone());
    asio::post(context, [this, copy] {
        std::vector<std::shared_ptr<Client>> open;
        {
            std::lock_guard lock(mutex);
            for (const auto& client : clients)
                if (client->Open)
                    open.push_back(client);
        }
        for (const auto& client : open)
            Write(client, 0, copy.get());
    });
}

void ScriptedGamePeer::DropClients() {
    // Dropped clients stay in the list, so a later drop meets closed sockets again and ignores
    // their errors.
    asio::post(context, [this] {
        std::lock_guard lock(mutex);
        for (const auto& client : clients) {
            asio::error_code ignored;
            client->Socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
            client->Socket.close(ignored);
            client->Open = false;
        }
    });
}

void ScriptedGamePeer::StopListening() {
    // Clients already accepted stay connected; the pending accept ends with an error.
    asio::post(context, [this] {
        asio::error_code ignored;
        acceptor.close(ignored);
    });
}

std::uint16_t UnusedLoopbackPort() {
    asio::io_context context;
    // The port is free again once this returns, so a connection to it is refused unless something
    // else binds it first.
    asio::ip::tcp::acceptor acceptor(context, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    return acceptor.local_endpoint().port();
}

} // namespace Quillmere::Account::Testing
