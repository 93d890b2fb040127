#pragma once
// The process-wide owner of the one connection to the game server. It has its discovery find the server,
// opens the connection, drives the loading screen's first steps, republishes the server's match events as
// static events, offers every screen one typed request operation and reconnects without limit whenever the
// connection drops. It lives under the persistent root; a later duplicate destroys itself.

#include "client/account/connection/ServerDiscovery.h"
#include "client/account/connection/ServerStateHelper.h"
#include "client/transport/request/RequestSender.h"
#include "client/transport/request/ServerConnection.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"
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

namespace Quillmere::Account {

class ServerIPConnection;

class ServerManager : public Engine::Component, private Networking::RequestSender {
public:
    using ServerConnection = Olvenar::ClientSDK::ServerConnection;
    template <Models::RequestRecord T>
    using ReplyCallback = ServerConnection::ReplyCallback<T>;
    using FailedCallback = ServerConnection::FailedCallback;
    template <class T>
    using MatchEvent = Olvenar::ClientSDK::ServerEventNotification<T>;

    // The discovery's settings, under the names the connection owner has always offered.
    static constexpr const char* QueryFormat = ServerDiscovery::QueryFormat;
    static constexpr float ServerListTimeoutSeconds = ServerDiscovery::ServerListTimeoutSeconds;
    static constexpr std::int32_t MaxProbeWaitSeconds = ServerDiscovery::MaxProbeWaitSeconds;
    static constexpr std::size_t ServerListMaxBodyBytes = ServerDiscovery::ServerListMaxBodyBytes;
    static constexpr float FallbackWaitSeconds = ServerDiscovery::FallbackWaitSeconds;
    static constexpr int MinimumProbeSlots = ServerDiscovery::MinimumProbeSlots;
    static constexpr const char* ServerIPKey = ServerDiscovery::ServerIPKey;
    static constexpr const char* ServerPortKey = ServerDiscovery::ServerPortKey;
    static constexpr float ReconnectIntervalSeconds = 2.0f;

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
    // and OnFailed runs. This is also the running client's RequestSender path.
    template <Models::RequestRecord T>
    void Send(const T& args, ReplyCallback<T> OnResult, FailedCallback OnFailed = nullptr);

    // Treats the connection as dropped, exactly as a transport disconnect.
    void ConnectionLost();
    // For a question on the loading screen that the player may take minutes over (the privacy policy): the
    // connection is closed rather than held unauthenticated until the server's time-out drops it, and nothing
    // reconnects (neither a drop nor the internet check) until ResumeConnection connects again.
    void SuspendConnection();
    void ResumeConnection();
    bool IsConnectionSuspended() const { return connectionSuspended; }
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
    const std::optional<ServerStateHelper>& ServerState() const { return discovery.ServerState(); }
    const std::vector<ServerIPConnection*>& ServerIPConnections() const { return discovery.Probes(); }
    bool IsDiscovering() const { return discovery.IsRunning(); }

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    void Dispatch(std::shared_ptr<Networking::OutgoingRequest> request) override;
    // False, after logging why, when a request cannot go out now; `onFailed` runs when it never will.
    bool ReadyToSend(const Models::Message& args, const std::function<void()>& onFailed) const;
    void StartUp();
    void ShowManualConnectControls(bool shown);
    void OnConnectButton();
    Engine::Routine ReconnectLoop();
    void ShowMaintenanceMessage(const std::string& text) const;
    void UpdateLoadingStatus(const std::string& title, float percent) const;

    void HandleConnected();
    void HandleDisconnected();
    void HandleConnectionFailed();
    void OnReconnectResponse(const std::shared_ptr<Models::ReconnectResponse>& response);
    void RetireConnection();
    // Points the world's proxy pump at the connection in use.
    void PumpConnection();
    template <class T>
    void Forward(MatchEvent<T>& own, MatchEvent<T>& published);

    ServerDiscovery discovery{*this, [this] { return isAuthenticated; },
        [this](const std::string& text) { ShowMaintenanceMessage(text); }};
    bool connectToLocalServer = false;
    std::string localServerIP;
    int localServerPort = 2023;
    bool autoConnect = true;
    // The controls belong to the loading screen, which may go first: they are held weakly.
    Engine::Handle<Engine::InputField> ipInput;
    Engine::Handle<Engine::InputField> portInput;
    Engine::Handle<Engine::Button> connectBtn;
    int connectBtnSubscription = 0;
    std::string serverIP;
    int serverPort = 2023;
    std::unique_ptr<ServerConnection> connection;
    // Replaced connection objects, freed (which closes them) in the next Update, after the pump has run.
    std::vector<std::unique_ptr<ServerConnection>> retired;
    bool isConnectedToServer = false;
    bool isReconnecting = false;
    bool isAuthenticated = false;
    bool connectionSuspended = false;
    bool duplicate = false;
    bool restartPending = false;
    Engine::RoutineHandle reconnectLoop;
};

template <Models::RequestRecord T>
void ServerManager::Send(const T& args, ReplyCallback<T> OnResult, FailedCallback OnFailed) {
    if (ReadyToSend(args, OnFailed))
        connection->Send(args, std::move(OnResult), std::move(OnFailed));
}

} // namespace Quillmere::Account
