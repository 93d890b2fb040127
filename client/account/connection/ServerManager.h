#pragma once
// The process-wide owner of the one connection to the game server. It finds the server (server-list
// endpoints, probes, the stored fallback), opens the connection, drives the loading screen's first steps,
// republishes the server's match events as static events, offers every screen one typed request operation
// and reconnects without limit whenever the connection drops. It lives under the persistent root; a later
// duplicate destroys itself.

#include "client/account/connection/ServerStateHelper.h"
#include "client/transport/request/ServerConnection.h"
#include "engine/scene/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/support/Log.h"
#include "messages/Records.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmere::Engine {
class Button;
class InputField;
class World;
}

namespace Quillmere::Platform {
class HttpOperation;
}

namespace Quillmere::Account {

class ServerIPConnection;

class ServerManager : public Engine::Component {
public:
    using ServerConnection = Olvenar::ClientSDK::ServerConnection;
    template <class TRes>
    using ResultCallback = ServerConnection::ResultCallback<TRes>;
    using FailedCallback = ServerConnection::FailedCallback;
    template <class T>
    using MatchEvent = Olvenar::ClientSDK::ServerEventNotification<T>;

    static constexpr const char* QueryFormat = "?version={0}&market={1}&deviceId={2}&lang={3}";
    static constexpr float ServerListTimeoutSeconds = 5.0f;
    // The longest wait for the probes of one server list, whatever its "Timeout" asks.
    static constexpr std::int32_t MaxProbeWaitSeconds = 30;
    // A server list is a few hundred bytes; a longer reply is refused before it is read whole.
    static constexpr std::size_t ServerListMaxBodyBytes = 64 * 1024;
    static constexpr float FallbackWaitSeconds = 5.0f;
    static constexpr float ReconnectIntervalSeconds = 2.0f;
    static constexpr int MinimumProbeSlots = 3;
    static constexpr const char* ServerIPKey = "ServerIP";
    static constexpr const char* ServerPortKey = "ServerPort";

    // The server's match events, raised again for the screens. Static, so that a subscription made before
    // any connection exists survives every reconnect.
    static inline MatchEvent<Models::MatchStartEvent> ServerMatchStartEvent;
    static inline MatchEvent<Models::OpponentMovePawnEvent> ServerMovePawnEvent;
    static inline MatchEvent<Models::OpponentMovePawnEndedEvent> ServerMovePawnEndedEvent;
    static inline MatchEvent<Models::PlayerStatusUpdatedEvent> ServerPlayerStatusUpdatedEvent;
    static inline MatchEvent<Models::BoosterActivatedEvent> ServerBoosterActivatedEvent;
    static inline MatchEvent<Models::MatchEndEvent> ServerMatchEndEvent;

    // The avatar catalogue of the last authentication.
    static inline std::vector<Models::Avatar> allAvatars;

    // What a successful reconnect resumes: the match screen's full resynchronisation and matchmaking's
    // player-back request. Set by those screens; unset, the step is only logged.
    static inline std::function<void()> SendPlayerBackAfterReconnect;
    static inline std::function<void()> SendPlayerBackInMatchMaking;

    // The live manager, or null.
    using Slot = Engine::SingletonSlot<ServerManager, Engine::SingletonPolicy::KeepFirst>;
    static ServerManager* Instance() { return Slot::Instance(); }
    // The live manager, or a new one under the world's persistent root, configured from the installed client
    // settings. On its first frame it adds its probe slots and, when none lives yet, the internet check.
    static ServerManager* Build(Engine::World& world);

    // Sends a request on the current connection (which owns loading indication, error dialogs and the
    // re-send list). Without any connection object the request cannot be recorded: it is logged as an error
    // and OnFailed runs.
    template <class TArgs, class TRes>
    void Send(const TArgs& args, ResultCallback<TRes> OnResult, FailedCallback OnFailed = nullptr);
    // The same for a request known only as a record; the reply arrives as its base type.
    void SendMessage(const Models::Message& args, ResultCallback<Models::ResponseMessage> OnResult,
        FailedCallback OnFailed = nullptr);

    // Treats the connection as dropped, exactly as a transport disconnect.
    void ConnectionLost();
    // The content host for the address in use; none before a server-list reply or when the address is not
    // listed in it.
    std::optional<std::string> GetCDN() const;

    // A probe's ping was answered: the first call chooses the server, later ones are ignored.
    void OnServerConnected(const std::string& ip, int port);
    void ConnectToServer();
    void Reconnect();
    void StartReconnectProcess();

    // A later loading screen (an account switch sends the client back to it) runs the start-up again on the
    // next frame: with the server already chosen that is a fresh connection and authentication.
    void RestartForLoadingScreen() { restartPending = true; }

    // The manual-connect controls of the loading screen, shown only when autoConnect is false.
    void SetManualConnectControls(Engine::InputField* ip, Engine::InputField* port, Engine::Button* button);

    // State, for the screens and tests.
    bool IsConnectedToServer() const { return isConnectedToServer; }
    bool IsReconnecting() const { return isReconnecting; }
    bool IsAuthenticated() const { return isAuthenticated; }
    const std::string& ServerIP() const { return serverIP; }
    int ServerPort() const { return serverPort; }
    ServerConnection* Connection() const { return connection.get(); }
    const std::optional<ServerStateHelper>& ServerState() const { return serverState; }
    const std::vector<ServerIPConnection*>& ServerIPConnections() const { return serverIPConnections; }
    bool IsDiscovering() const { return discovery.IsRunning(); }

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    void StartUp();
    void ShowManualConnectControls(bool shown);
    void OnConnectButton();
    std::string BuildQuery() const;
    Engine::Routine Discover(std::string query);
    Engine::Routine Fallback();
    std::shared_ptr<Platform::HttpOperation> RequestServerList(const std::string& url) const;
    bool ServerListSettled() const;
    enum class ServerListOutcome { Unusable, Maintenance, Probing };
    // Reads a finished server-list request: stores the reply and shows maintenance or starts the probes.
    ServerListOutcome AcceptServerList(const Platform::HttpOperation* operation);
    Engine::Routine ReconnectLoop();
    // Starts probes for the reply's addresses, one slot each, skipping entries that are no address.
    void StartProbes(const ServerStateHelper& state);
    void DestroyProbes();
    void ShowMaintenanceMessage(const std::string& text) const;
    void UpdateLoadingStatus(const std::string& title, float percent) const;

    void HandleConnected();
    void HandleDisconnected();
    void HandleConnectionFailed();
    void OnReconnectResponse(const std::shared_ptr<Models::ReconnectResponse>& response);
    void RetireConnection();
    template <class T>
    void Forward(MatchEvent<T>& own, MatchEvent<T>& published);

    std::vector<std::string> hostServerLinks;
    std::optional<ServerStateHelper> serverState;
    bool connectToLocalServer = false;
    std::string localServerIP;
    int localServerPort = 2023;
    std::vector<ServerIPConnection*> serverIPConnections;
    bool autoConnect = true;
    // The controls belong to the loading screen, which may go first: they are held weakly.
    Engine::Handle<Engine::InputField> ipInput;
    Engine::Handle<Engine::InputField> portInput;
    Engine::Handle<Engine::Button> connectBtn;
    int connectBtnSubscription = 0;
    std::string serverIP;
    int serverPort = 2023;
    std::string fallbackServerIP;
    int fallbackServerPort = 2023;
    std::unique_ptr<ServerConnection> connection;
    // Replaced connection objects, freed (which closes them) at the start of the next pump.
    std::vector<std::unique_ptr<ServerConnection>> retired;
    bool isConnectedToServer = false;
    bool isReconnecting = false;
    bool isAuthenticated = false;
    bool duplicate = false;
    bool restartPending = false;
    Engine::RoutineHandle discovery;
    std::shared_ptr<Platform::HttpOperation> serverListRequest;
    std::int64_t serverListDeadline = 0;
    Engine::RoutineHandle reconnectLoop;
};

template <class TArgs, class TRes>
void ServerManager::Send(const TArgs& args, ResultCallback<TRes> OnResult, FailedCallback OnFailed) {
    // Once the player has chosen to quit, what the screens do on their way out (a field ending its edit, a
    // popup closing) must not reach the server. The request is dropped without its failure handler: a
    // failure would make some screens undo what they have stored (the linked address, for one).
    if (Engine::Application::QuitRequested()) {
        Log::Warning(std::string("Not sending ") + args.TypeName() + ": the client is quitting");
        return;
    }
    if (!connection) {
        Log::Error(std::string("No server connection to send ") + args.TypeName());
        if (OnFailed)
            OnFailed();
        return;
    }
    connection->Send<TArgs, TRes>(args, std::move(OnResult), std::move(OnFailed));
}

} // namespace Quillmere::Account
