#pragma once
// A scripted game server on 127.0.0.1 (ephemeral port) for the connection tests: it accepts any number of
// clients, answers pings and reconnect requests as scripted, records every request it receives, and can drop
// its clients or stop listening.

#include "messages/Frame.h"
#include "messages/Records.h"

#include <asio.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Quillmere::Account::Testing {

class ScriptedGamePeer {
public:
    // Answers one request other than ping and reconnect; null leaves it unanswered.
    using Responder = std::function<std::unique_ptr<Models::Message>(const Models::Message& request)>;

    // Listens on an ephemeral port, or on this one (so that a test can bring a server back on a known port).
    ScriptedGamePeer();
    explicit ScriptedGamePeer(std::uint16_t fixedPort);
    ~ScriptedGamePeer();
    ScriptedGamePeer(const ScriptedGamePeer&) = delete;
    ScriptedGamePeer& operator=(const ScriptedGamePeer&) = delete;

    std::uint16_t Port() const { return port; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port); }

    void AnswerPings(bool answer);
    // Held pings are recorded but answered only by ReleaseHeldPings (all at once, in arrival order).
    void HoldPings(bool hold);
    void ReleaseHeldPings();
    void AnswerReconnects(bool answer);
    void SetReconnectResponse(Models::ReconnectResponseResult result, bool isInRoom);
    void SetResponder(Responder responder);

    // Type names of the requests received, in order, from every client.
    std::vector<std::string> Received() const;
    int CountReceived(const std::string& typeName) const;
    // The device id of every reconnect request received, in order.
    std::vector<std::string> ReconnectDeviceIds() const;
    int Accepted() const;
    // A client's connect can complete before the server has taken the connection: wait for it first.
    bool WaitForAccepted(int count, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) const;
    int OpenClients() const;

    // Writes an event (id 0) to every open client.
    void SendEvent(const Models::Message& event);
    // Closes the socket of every client accepted so far.
    void DropClients();
    // Stops accepting; clients that connect later are refused.
    void StopListening();

private:
    struct Client {
        explicit Client(asio::io_context& context) : Socket(context) {}
        asio::ip::tcp::socket Socket;
        std::array<std::uint8_t, 4096> Buffer{};
        Models::FrameReassembler Reassembler;
        bool Open = true;
    };

    void Accept();
    void Read(const std::shared_ptr<Client>& client);
    void Handle(const std::shared_ptr<Client>& client, std::int32_t id, std::span<const std::uint8_t> body);
    void Write(const std::shared_ptr<Client>& client, std::int32_t id, const Models::Message* message);

    asio::io_context context;
    asio::executor_work_guard<asio::io_context::executor_type> work;
    asio::ip::tcp::acceptor acceptor;
    std::uint16_t port = 0;

    mutable std::mutex mutex;
    std::vector<std::shared_ptr<Client>> clients;
    std::vector<std::string> received;
    std::vector<std::string> reconnectDeviceIds;
    int accepted = 0;
    bool answerPings = true;
    bool holdPings = false;
    bool answerReconnects = true;
    std::vector<std::pair<std::shared_ptr<Client>, std::int32_t>> heldPings;
    Models::ReconnectResponseResult reconnectResult = Models::ReconnectResponseResult::OK;
    bool reconnectInRoom = false;
    Responder responder;

    std::thread thread;
};

// A loopback port that nothing listens on (bound once, then released).
std::uint16_t UnusedLoopbackPort();

} // namespace Quillmere::Account::Testing
