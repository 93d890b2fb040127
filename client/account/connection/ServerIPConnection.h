#pragma once
// One probe slot of server discovery: a small throw-away connection to one candidate address that sends a
// ping and reports the address to the server manager when the ping is answered. The slot pumps its own
// connection every frame once it has been started.

#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Olvenar::ClientSDK {
class ServerConnection;
}

namespace Quillmere::Account {

class ServerIPConnection : public Engine::Component {
public:
    ServerIPConnection();
    ~ServerIPConnection() override;
    ServerIPConnection(const ServerIPConnection&) = delete;

    // Starts the probe of "address:port"; false (and nothing started) when the text is not one.
    bool Initialize(std::string_view ipAndPort);
    // Starts, or restarts, the probe; a restart drops the earlier attempt.
    void Initialize(std::string ip, int port);
    // Removes the slot; it delivers nothing afterwards.
    void Destroy();

    const std::string& Ip() const { return ip; }
    int Port() const { return port; }
    bool IsActive() const { return active; }
    bool IsDestroyed() const { return destroyed; }
    Olvenar::ClientSDK::ServerConnection* Connection() const { return connection.get(); }

    void Update(float dt) override;

private:
    void OnConnected();
    void OnPingAnswered();
    // Closes the current connection object. It is freed at the start of the next pump, never inside its own.
    void RetireConnection();

    std::unique_ptr<Olvenar::ClientSDK::ServerConnection> connection;
    std::vector<std::unique_ptr<Olvenar::ClientSDK::ServerConnection>> retired;
    std::string ip;
    int port = 0;
    bool active = false;
    bool destroyed = false;
    // Tells the callbacks of one attempt apart from those of a later one.
    int attempt = 0;
};

} // namespace Quillmere::Account
