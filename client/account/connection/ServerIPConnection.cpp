#include "client/account/connection/ServerIPConnection.h"

#include "client/account/connection/DialogRequestFeedback.h"
#include "client/account/connection/ServerAddress.h"
#include "client/account/connection/ServerManager.h"
#include "client/transport/request/ServerConnection.h"
#include "engine/support/Log.h"
#include "engine/scene/Node.h"
#include "platform/Services.h"

#include <utility>

namespace Quillmere::Account {
namespace {

bool NetworkReachable() {
    const Platform::DeviceInfo* device = Platform::Services::Current().Device;
    return device && device->IsNetworkReachable();
}

} // namespace

ServerIPConnection::ServerIPConnection() = default;
ServerIPConnection::~ServerIPConnection() = default;

bool ServerIPConnection::Initialize(std::string_view ipAndPort) {
    const std::optional<ServerAddress> address = ServerAddress::Parse(ipAndPort);
    if (!address) {
        Log::Warning("ServerIPConnection Skipping an address that is not host:port: " + Log::Printable(ipAndPort));
        return false;
    }
    Initialize(address->Host, address->Port);
    return true;
}

void ServerIPConnection::Initialize(std::string newIp, int newPort) {
    if (destroyed)
        return;
    ip = std::move(newIp);
    port = newPort;
    ++attempt;
    Log::Debug("ServerIPConnection Trying to connect to IP: " + Log::Printable(ip) + " and Port: " + std::to_string(port));
    RetireConnection();
    if (NetworkReachable()) {
        connection = std::make_unique<Olvenar::ClientSDK::ServerConnection>(ip, static_cast<std::uint16_t>(port),
            DialogRequestFeedback::Shared());
        const int thisAttempt = attempt;
        connection->OnConnected.Add([this, thisAttempt] {
            if (thisAttempt == attempt && !destroyed)
                OnConnected();
        });
        connection->OnConnectionFailed.Add([] { Log::Debug("ServerIPConnection Connection Failed"); });
        connection->OnDisconnected.Add([] { Log::Debug("ServerIPConnection Disconnected"); });
        connection->Connect();
    }
    active = true;
}

void ServerIPConnection::OnConnected() {
    Log::Debug("ServerIPConnection Connected to " + Log::Printable(ip));
    Log::Debug("ServerIPConnection Ping player...");
    // The reply may be handed over by another connection (the re-send list outlives this one) or arrive after
    // the slot is gone, so the callbacks check that the slot and this attempt still exist.
    const Engine::Handle<Engine::Component> self = GetHandle();
    const int thisAttempt = attempt;
    connection->Send(
        Models::PingRequest{},
        [self, thisAttempt](std::shared_ptr<Models::PingResponse>) {
            auto* slot = static_cast<ServerIPConnection*>(self.Get());
            if (!slot || slot->destroyed || slot->attempt != thisAttempt)
                return;
            slot->OnPingAnswered();
        },
        [] { Log::Debug("ServerIPConnection Ping Error! >>> Failed"); });
}

void ServerIPConnection::OnPingAnswered() {
    Log::Debug("ServerIPConnection Ping Successfully");
    if (ServerManager* manager = ServerManager::Instance())
        manager->OnServerConnected(ip, port);
}

void ServerIPConnection::Destroy() {
    if (destroyed)
        return;
    destroyed = true;
    active = false;
    RetireConnection();
    Engine::Node::Destroy(GetNode());
}

void ServerIPConnection::RetireConnection() {
    // Freeing a connection object closes its socket and joins its threads. That waits for the next pump (or
    // the slot's end), because the pump of that very connection may be what brought us here.
    if (connection)
        retired.push_back(std::move(connection));
}

void ServerIPConnection::Update(float) {
    retired.clear();
    if (active && connection)
        connection->Update();
}

} // namespace Quillmere::Account
