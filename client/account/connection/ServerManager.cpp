#include "client/account/connection/ServerManager.h"

#include "client/account/connection/ClientSettings.h"
#include "client/account/connection/DialogRequestFeedback.h"
#include "client/account/connection/InternetConnectionManager.h"
#include "client/account/connection/LoadingFlow.h"
#include "client/account/connection/ServerAddress.h"
#include "client/common/ScreenId.h"
#include "client/services/localization/LocalizationManager.h"
#include "client/services/popups/DialogPopupManager.h"
#include "client/transport/ProxyPump.h"
#include "engine/scene/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/support/Log.h"
#include "engine/scene/Node.h"
#include "engine/support/Preferences.h"
#include "engine/scene/World.h"
#include "platform/Services.h"

#include <optional>
#include <utility>

namespace Quillmere::Account {
namespace {

using Services::DialogPopupManager;
using Services::LocalizationManager;

// This key is turned into text by GetLocalizedValue before it is shown; ConnectionErrorKey goes to
// the dialog as a key.
constexpr const char* MaintenanceMessageKey = "maintenance_message";
constexpr const char* ConnectionErrorKey = "dialog_popup_connection_error";
// The exit code of a client that the server refused to take back.
constexpr int ReconnectRefusedExitCode = 1;

std::optional<ScreenId> ActiveScreen() {
    const auto& screenName = Networking::ServerProxy::ActiveScreenName;
    return screenName ? ScreenIdFromName(screenName()) : std::nullopt;
}

bool NetworkReachable() {
    const Platform::DeviceInfo* device = Platform::Services::Current().Device;
    // Without device facts nothing says the network is down, so an attempt is made.
    return !device || device->IsNetworkReachable();
}

// Without device facts the id is empty, and both the server-list query and the reconnect request
// are still sent with it.
std::string DeviceIdentifier() {
    const Platform::DeviceInfo* device = Platform::Services::Current().Device;
    return device ? device->UniqueIdentifier() : std::string();
}

// A control that has gone, or has no node, is passed over, so callers need not check their handles
// first.
template <class T>
void SetShown(const Engine::Handle<T>& component, bool shown) {
    if (T* live = component.Get(); live && live->GetNode())
        live->GetNode()->SetActive(shown);
}

// The typed handle takes its life value from the component's own handle. Null gives an empty
// handle, which is how a missing control is stored.
template <class T>
Engine::Handle<T> HandleOf(T* component) {
    return component ? Engine::Handle<T>(component, component->GetHandle().Life()) : Engine::Handle<T>();
}

} // namespace

ServerManager* ServerManager::Build(Engine::World& world) {
    if (ServerManager* live = Instance())
        return live;
    Engine::Node* node = world.PersistentRoot().CreateChild("ServerManager");
    return node->AddComponent<ServerManager>();
}

void ServerManager::Awake() {
    // A later copy is refused and destroys its own node.
    if (!Slot::Register(this)) {
        duplicate = true;
        return;
    }
    Networking::RequestSender::SetDefault(this);
    Networking::ServerProxy::ConnectionLostHook = [] {
        if (ServerManager* manager = Instance())
            manager->ConnectionLost();
    };

    const ClientSettings& settings = ClientSettings::Current();
    discovery.Configure(settings);
    connectToLocalServer = settings.ConnectToLocalServer;
    localServerIP = settings.LocalServerIP;
    localServerPort = settings.LocalServerPort;
    autoConnect = settings.AutoConnect;
    serverIP = settings.ServerIP;
    serverPort = settings.ServerPort;
}

void ServerManager::Start() {
    if (duplicate)
        return;
    // Process-wide: a manager placed on a screen must not go with it.
    if (Engine::World* world = GetWorld(); world && GetNode()->Parent() != &world->PersistentRoot())
        world->MakePersistent(GetNode());

    // The internet check belongs to the same start-up: it must exist before authentication configures it.
    if (Engine::World* world = GetWorld(); world && !InternetConnectionManager::Instance())
        InternetConnectionManager::Build(*world);

    discovery.AddProbeSlots(ClientSettings::Current().ProbeSlots);
    StartUp();
}

void ServerManager::OnDestroy() {
    if (!Slot::Clear(this))
        return;
    if (Engine::World* world = GetWorld()) {
        if (auto* pump = world->FindSystem<Networking::ProxyPump>(); pump && pump->Pumped() == connection.get())
            pump->Pump(nullptr);
    }
    Networking::RequestSender::SetDefault(nullptr);
    Networking::ServerProxy::ConnectionLostHook = nullptr;
    if (Engine::Button* button = connectBtn.Get(); button && connectBtnSubscription)
        button->OnClick().Unsubscribe(connectBtnSubscription);
}

void ServerManager::Update(float) {
    // The pump runs before the components, so a connection it retired has been drained for the last time.
    retired.clear();
    if (restartPending) {
        restartPending = false;
        StartUp();
    }
}

void ServerManager::PumpConnection() {
    if (Engine::World* world = GetWorld())
        Networking::ProxyPump::Of(*world).Pump(connection.get());
}

// ---- Start-up ----

void ServerManager::StartUp() {
    ShowManualConnectControls(!autoConnect);
    if (!autoConnect)
        return;
    if (isAuthenticated) {
        ConnectToServer();
        return;
    }
    if (connectToLocalServer) {
        OnServerConnected(localServerIP, localServerPort);
        return;
    }
    discovery.Start();
}

void ServerManager::SetManualConnectControls(Engine::InputField* ip, Engine::InputField* port, Engine::Button* button) {
    // The old button must be released first, because connectBtn is the only reference to it and is
    // overwritten below.
    if (Engine::Button* previous = connectBtn.Get(); previous && connectBtnSubscription)
        previous->OnClick().Unsubscribe(connectBtnSubscription);
    // Zero stands for "not subscribed". Without the reset, ShowManualConnectControls would take
    // the old button's id for the new one's and never subscribe.
    connectBtnSubscription = 0;
    ipInput = HandleOf(ip);
    portInput = HandleOf(port);
    connectBtn = HandleOf(button);
    ShowManualConnectControls(!autoConnect);
}

void ServerManager::ShowManualConnectControls(bool shown) {
    SetShown(connectBtn, shown);
    SetShown(ipInput, shown);
    SetShown(portInput, shown);
    Engine::Button* button = connectBtn.Get();
    // The check on the id keeps repeated calls from subscribing twice, which would run
    // OnConnectButton twice for one click.
    if (shown && button && !connectBtnSubscription)
        connectBtnSubscription = button->OnClick().Subscribe([this] { OnConnectButton(); });
}

void ServerManager::OnConnectButton() {
    const Engine::InputField* ipField = ipInput.Get();
    const Engine::InputField* portField = portInput.Get();
    const std::string ip = ipField ? ipField->Text() : std::string();
    const std::optional<int> port = ServerAddress::ParsePort(portField ? portField->Text() : std::string());
    if (ip.empty() || !port) {
        Log::Warning("Manual connect needs an address and a port in 1-65535");
        return;
    }
    // A typed address goes only into these members. It is not written to the preferences, and
    // isAuthenticated is left as it is.
    serverIP = ip;
    serverPort = *port;
    SetShown(connectBtn, false);
    ConnectToServer();
}

void ServerManager::OnServerConnected(const std::string& ip, int port) {
    if (isAuthenticated)
        return;
    serverIP = ip;
    serverPort = port;
    isAuthenticated = true;
    Engine::Preferences& preferences = Engine::Preferences::Shared();
    preferences.SetString(ServerIPKey, ip);
    preferences.SetInt(ServerPortKey, port);
    discovery.DestroyProbes();
    ConnectToServer();
}

// ---- The connection ----

void ServerManager::ConnectToServer() {
    if (connectionSuspended || !NetworkReachable())
        return;
    if (serverIP.empty() || !ServerAddress::IsUsablePort(serverPort)) {
        Log::Error("No usable server address to connect to: " + ServerAddress::Format(serverIP, serverPort));
        return;
    }
    RetireConnection();
    connection = std::make_unique<ServerConnection>(serverIP, static_cast<std::uint16_t>(serverPort),
        DialogRequestFeedback::Shared());
    connection->OnConnected.Add([this] { HandleConnected(); });
    connection->OnConnectionFailed.Add([this] { HandleConnectionFailed(); });
    connection->OnDisconnected.Add([this] { HandleDisconnected(); });
    Forward(connection->OnMatchStartEvent, ServerMatchStartEvent);
    Forward(connection->OnMovePawnEvent, ServerMovePawnEvent);
    Forward(connection->OnMovePawnEndedEvent, ServerMovePawnEndedEvent);
    Forward(connection->OnPlayerStatusUpdatedEvent, ServerPlayerStatusUpdatedEvent);
    Forward(connection->OnBoosterActivatedEvent, ServerBoosterActivatedEvent);
    Forward(connection->OnMatchEndEvent, ServerMatchEndEvent);
    PumpConnection();
    connection->Connect();
    if (ActiveScreen() == ScreenId::Loading)
        UpdateLoadingStatus("connecting...", 20);
}

template <class T>
void ServerManager::Forward(MatchEvent<T>& own, MatchEvent<T>& published) {
    // The captured reference stays valid because the published events are static and outlive every
    // connection. Each new connection needs its own forwarding, while the screens' subscriptions
    // stay untouched.
    own.Add([&published](std::shared_ptr<const T> serverEvent) {
        if (published.HasSubscribers())
            published.Raise(std::move(serverEvent));
    });
}

void ServerManager::RetireConnection() {
    // Freeing a replaced connection object closes its socket and joins its threads. That waits for the next
    // Update, because the pump of that very connection may be what brought us here.
    if (connection)
        retired.push_back(std::move(connection));
}

bool ServerManager::ReadyToSend(const Models::Message& args, const std::function<void()>& onFailed) const {
    // Once the player has chosen to quit, what the screens do on their way out (a field ending its edit, a
    // popup closing) must not reach the server. The request is dropped without its failure handler: a
    // failure would make some screens undo what they have stored (the linked address, for one).
    if (Engine::Application::QuitRequested()) {
        Log::Warning(std::string("Not sending ") + args.TypeName() + ": the client is quitting");
        return false;
    }
    if (!connection) {
        Log::Error(std::string("No server connection to send ") + args.TypeName());
        if (onFailed)
            onFailed();
        return false;
    }
    return true;
}

void ServerManager::Dispatch(std::shared_ptr<Networking::OutgoingRequest> request) {
    if (ReadyToSend(request->Args(), [&request] { request->Fail(); }))
        request->SendOn(*connection);
}

void ServerManager::HandleConnected() {
    Log::Debug("Connected to Server");
    isConnectedToServer = true;
    InternetConnectionManager::HasInternetConnection = true;
    if (ActiveScreen() == ScreenId::Loading) {
        if (DialogPopupManager* dialog = DialogPopupManager::Instance())
            dialog->DisableConnectionLostUI();
        UpdateLoadingStatus("connected", 40);
        // Authentication takes the place of the reconnect handshake here, so nothing else would clear the
        // flag, and a later drop would never start a reconnect loop again.
        isReconnecting = false;
        if (LoadingFlow* flow = LoadingFlow::Current())
            flow->StartAuthenticationProcess();
        else
            Log::Warning("Connected on the loading screen, but no loading flow is there to authenticate");
        return;
    }
    if (isReconnecting)
        Reconnect();
}

void ServerManager::ConnectionLost() {
    HandleDisconnected();
}

void ServerManager::HandleDisconnected() {
    Log::Error("Disconnected from Server");
    isConnectedToServer = false;
    if (!connectionSuspended)
        StartReconnectProcess();
}

void ServerManager::SuspendConnection() {
    if (connectionSuspended)
        return;
    Log::Debug("Closing the connection while the player answers the loading screen");
    connectionSuspended = true;
    isConnectedToServer = false;
    RetireConnection();
    PumpConnection(); // nothing is pumped while suspended
    StopRoutine(reconnectLoop);
    isReconnecting = false;
    if (DialogPopupManager* dialog = DialogPopupManager::Instance())
        dialog->DisableConnectionLostUI();
}

void ServerManager::ResumeConnection() {
    if (!connectionSuspended)
        return;
    connectionSuspended = false;
    ConnectToServer();
}

void ServerManager::HandleConnectionFailed() {
    Log::Error("Failed Connection");
    isConnectedToServer = false;
    if (ActiveScreen() == ScreenId::Loading && InternetConnectionManager::HasInternetConnection) {
        ShowMaintenanceMessage(LocalizationManager::GetLocalizedValue(MaintenanceMessageKey));
        return;
    }
    StartReconnectProcess();
}

void ServerManager::StartReconnectProcess() {
    // One loop at a time, judged by the loop itself rather than by the flag: a flag left set by a loop that
    // has ended (the connection dropped again before the reconnect handshake finished) would otherwise keep
    // every later loop from starting.
    if (reconnectLoop.IsRunning()) {
        // A loop that has just reconnected may be about to end on the cleared flag; it must carry on instead.
        if (!isReconnecting) {
            // The running loop wakes from its wait, finds this flag set and the connection down,
            // and makes another attempt.
            isReconnecting = true;
            if (DialogPopupManager* dialog = DialogPopupManager::Instance())
                dialog->EnableConnectionLostUI();
        }
        return;
    }
    reconnectLoop = StartRoutine(ReconnectLoop());
}

Engine::Routine ServerManager::ReconnectLoop() {
    isReconnecting = true;
    if (DialogPopupManager* dialog = DialogPopupManager::Instance())
        dialog->EnableConnectionLostUI();
    for (;;) {
        // Checked once per interval: after an attempt at 0 s that connects at 0.7 s, the loop
        // wakes at 2 s and ends. It leaves isReconnecting set, since the handshake's reply clears
        // that.
        if (!isReconnecting || isConnectedToServer) {
            if (DialogPopupManager* dialog = DialogPopupManager::Instance())
                dialog->DisableConnectionLostUI();
            co_return;
        }
        Log::Debug("Reconnecting...");
        // Each round retires the previous connection object, so an attempt still open after the
        // interval is replaced by a new one.
        ConnectToServer();
        co_await Engine::WaitSeconds(ReconnectIntervalSeconds);
    }
}

void ServerManager::Reconnect() {
    Models::ReconnectRequest request;
    request.DeviceID = DeviceIdentifier();
    // The reply may be handed over after this manager is gone (the re-send list outlives it).
    const Engine::Handle<Engine::Component> self = GetHandle();
    Send(
        request, [self](std::shared_ptr<Models::ReconnectResponse> response) {
            if (auto* manager = static_cast<ServerManager*>(self.Get()))
                manager->OnReconnectResponse(response);
        });
}

void ServerManager::OnReconnectResponse(const std::shared_ptr<Models::ReconnectResponse>& response) {
    DialogPopupManager* dialog = DialogPopupManager::Instance();
    if (dialog)
        dialog->DisableConnectionLostUI();
    if (!response)
        return;
    switch (response->Result) {
    case Models::ReconnectResponseResult::Error:
        Log::Debug("Reconnect Error");
        if (dialog)
            dialog->ShowMessageWithCloseButton(ConnectionErrorKey, [] { Engine::Application::Quit(ReconnectRefusedExitCode); });
        else
            Engine::Application::Quit(ReconnectRefusedExitCode);
        return;
    case Models::ReconnectResponseResult::OK:
        isReconnecting = false;
        if (ActiveScreen() == ScreenId::Game) {
            if (connection)
                connection->ClearUnfinishedRequests();
            if (SendPlayerBackAfterReconnect)
                SendPlayerBackAfterReconnect();
            else
                Log::Warning("Reconnected on the match screen, but nothing resumes the match");
        } else if (response->IsInRoom) {
            if (SendPlayerBackInMatchMaking)
                SendPlayerBackInMatchMaking();
            else
                Log::Warning("Reconnected while in a room, but nothing takes the player back to it");
        } else if (connection) {
            connection->ExecuteUnFinishedRequestsAfterReconnect();
        }
        return;
    }
}

// ---- Loading screen ----

void ServerManager::ShowMaintenanceMessage(const std::string& text) const {
    if (LoadingFlow* flow = LoadingFlow::Current())
        flow->ShowMaintenanceMessage(text);
    else
        Log::Warning("Maintenance: " + Log::Printable(text));
}

void ServerManager::UpdateLoadingStatus(const std::string& title, float percent) const {
    if (LoadingFlow* flow = LoadingFlow::Current())
        flow->UpdateStatus(title, percent);
}

std::optional<std::string> ServerManager::GetCDN() const {
    const std::optional<ServerStateHelper>& state = discovery.ServerState();
    if (!state)
        return std::nullopt;
    return state->GetCDN(serverIP, serverPort);
}

} // namespace Quillmere::Account
