#pragma once
// Finds the game server for the connection owner: it asks the server-list endpoints in turn, probes the
// listed addresses (one probe slot each; the first answer chooses the server), and falls back to the stored
// or built-in address, showing the maintenance message when nothing answers. Its routine and probe slots
// belong to the owner's component and node.

#include "client/account/connection/ServerStateHelper.h"
#include "engine/time/Routine.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmere::Engine {
class Component;
}

namespace Quillmere::Platform {
class HttpOperation;
}

namespace Quillmere::Account {

class ClientSettings;
class ServerIPConnection;

class ServerDiscovery {
public:
    static constexpr const char* QueryFormat = "?version={0}&market={1}&deviceId={2}&lang={3}";
    static constexpr float ServerListTimeoutSeconds = 5.0f;
    // The longest wait for the probes of one server list, whatever its "Timeout" asks.
    static constexpr std::int32_t MaxProbeWaitSeconds = 30;
    // A server list is a few hundred bytes; a longer reply is refused before it is read whole.
    static constexpr std::size_t ServerListMaxBodyBytes = 64 * 1024;
    static constexpr float FallbackWaitSeconds = 5.0f;
    static constexpr int MinimumProbeSlots = 3;
    static constexpr const char* ServerIPKey = "ServerIP";
    static constexpr const char* ServerPortKey = "ServerPort";

    // `serverChosen` tells when a probe has chosen the server, which ends the search; `showMaintenance`
    // shows the maintenance text on the loading screen.
    ServerDiscovery(Engine::Component& owner, std::function<bool()> serverChosen,
        std::function<void(const std::string&)> showMaintenance);

    void Configure(const ClientSettings& settings);
    // Adds the probe slots under the owner's node: the settings' count, at least MinimumProbeSlots.
    void AddProbeSlots(int count);
    // Starts the search; a search already running goes on as it is.
    void Start();
    bool IsRunning() const { return search.IsRunning(); }
    void DestroyProbes();

    // The last usable server-list reply.
    const std::optional<ServerStateHelper>& ServerState() const { return serverState; }
    const std::vector<ServerIPConnection*>& Probes() const { return probes; }

private:
    enum class ServerListOutcome { Unusable, Maintenance, Probing };

    std::string BuildQuery() const;
    Engine::Routine Discover(std::string query);
    Engine::Routine Fallback();
    std::shared_ptr<Platform::HttpOperation> RequestServerList(const std::string& url) const;
    bool ServerListSettled() const;
    // Reads a finished server-list request: stores the reply and shows maintenance or starts the probes.
    ServerListOutcome AcceptServerList(const Platform::HttpOperation* operation);
    // Starts probes for the reply's addresses, one slot each, skipping entries that are no address.
    void StartProbes(const ServerStateHelper& state);

    Engine::Component& owner;
    std::function<bool()> serverChosen;
    std::function<void(const std::string&)> showMaintenance;
    std::vector<std::string> hostServerLinks;
    std::string fallbackServerIP;
    int fallbackServerPort = 2023;
    std::optional<ServerStateHelper> serverState;
    std::vector<ServerIPConnection*> probes;
    Engine::RoutineHandle search;
    std::shared_ptr<Platform::HttpOperation> serverListRequest;
    std::int64_t serverListDeadline = 0;
};

} // namespace Quillmere::Account
