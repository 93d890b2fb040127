#include "client/account/connection/ServerManager.h"

#include "client/account/connection/ClientSettings.h"
#include "client/account/connection/InternetConnectionManager.h"
#include "client/account/connection/LoadingFlow.h"
#include "client/account/connection/ServerAddress.h"
#include "client/account/connection/ServerIPConnection.h"
#include "client/common/ScreenId.h"
#include "client/services/localization/LocalizationManager.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/scene/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/support/Log.h"
#include "engine/scene/Node.h"
#include "engine/support/Preferences.h"
#include "engine/scene/World.h"
#include "platform/Services.h"
#include "platform/text/UrlEscape.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace Quillmere::Account {
namespace {

using Services::DialogPopupManager;
using Services::LocalizationManager;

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

std::string DeviceIdentifier() {
    const Platform::DeviceInfo* device = Platform::Services::Current().Device;
    return device ? device->UniqueIdentifier() : std::string();
}

std::string ApplicationVersion() {
    const Platform::DeviceInfo* device = Platform::Services::Current().Device;
    return device ? device->ApplicationVersion() : std::string();
}

void ReplaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

template <class T>
void SetShown(const Engine::Handle<T>& component, bool shown) {
    if (T* live = component.Get(); live && live->GetNode())
        live->GetNode()->SetActive(shown);
}

template <class T>
Engine::Handle<T> HandleOf(T* component) {
    return component ? Engine::Handle<T>(component, component->GetHandle().Life()) : Engine::Handle<T>();
}

bool IsUsablePort(int port) {
    return port >= 1 && port <= 65535;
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
    Networking::ServerProxy::ConnectionLostHook = [] {
        if (ServerManager* manager = Instance())
            manager->ConnectionLost();
    };

    const ClientSettings& settings = ClientSettings::Current();
    hostServerLinks = settings.HostServerLinks;
    connectToLocalServer = settings.ConnectToLocalServer;
    localServerIP = settings.LocalServerIP;
    localServerPort = settings.LocalServerPort;
    autoConnect = settings.AutoConnect;
    serverIP = settings.ServerIP;
    serverPort = settings.ServerPort;
    fallbackServerIP = settings.FallbackServerIP;
    fallbackServerPort = settings.FallbackServerPort;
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

    const int slots = std::max(MinimumProbeSlots, ClientSettings::Current().ProbeSlots);
    for (int i = 0; i < slots; ++i) {
        Engine::Node* slot = GetNode()->CreateChild("ServerIPConnection" + std::to_string(i));
        serverIPConnections.push_back(slot->AddComponent<ServerIPConnection>());
    }
    StartUp();
}

void ServerManager::OnDestroy() {
    if (!Slot::Clear(this))
        return;
    Networking::ServerProxy::ConnectionLostHook = nullptr;
    if (Engine::Button* button = connectBtn.Get(); button && connectBtnSubscription)
        button->OnClick().Unsubscribe(connectBtnSubscription);
}

void ServerManager::Update(float) {
    retired.clear();
    if (restartPending) {
        restartPending = false;
        StartUp();
    }
    if (connection)
        connection->Update();
}

// ---- Start-up and discovery ----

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
    discovery = StartRoutine(Discover(BuildQuery()));
}

void ServerManager::SetManualConnectControls(Engine::InputField* ip, Engine::InputField* port, Engine::Button* button) {
    if (Engine::Button* previous = connectBtn.Get(); previous && connectBtnSubscription)
        previous->OnClick().Unsubscribe(connectBtnSubscription);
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
    serverIP = ip;
    serverPort = *port;
    SetShown(connectBtn, false);
    ConnectToServer();
}

std::string ServerManager::BuildQuery() const {
    std::string query = QueryFormat;
    // Every value is escaped: a device id may hold a blank, "&", "#" or even a placeholder of its own.
    ReplaceAll(query, "{0}", Platform::UrlEscapeFormData(ApplicationVersion()));
    ReplaceAll(query, "{1}", Platform::UrlEscapeFormData(Models::MarketName(LoadingFlow::BuildMarket())));
    ReplaceAll(query, "{2}", Platform::UrlEscapeFormData(DeviceIdentifier()));
    ReplaceAll(query, "{3}",
        Platform::UrlEscapeFormData(Services::LanguageName(LocalizationManager::CurrentLanguage())));
    return query;
}

Engine::Routine ServerManager::Discover(std::string query) {
    for (std::size_t index = 0;; ++index) {
        if (isAuthenticated)
            co_return;
        if (DialogPopupManager* dialog = DialogPopupManager::Instance())
            dialog->EnableLoadingUI();
        if (index >= hostServerLinks.size()) {
            co_await Fallback();
            co_return;
        }

        Log::Debug("Sending request to get IPs from this link: " + hostServerLinks[index] + query);
        serverListRequest = RequestServerList(hostServerLinks[index] + query);
        // The client enforces the time-out too; this bound also holds for one that never answers.
        serverListDeadline =
            GetWorld()->GetClock().TimeNanoseconds() + Engine::Clock::SecondsToNanoseconds(ServerListTimeoutSeconds);
        // NOTE: the condition captures nothing but this. GCC 12 destroys the captures of a closure written
        // inside a co_await expression twice, which breaks a captured shared pointer.
        co_await Engine::WaitUntil([this] { return ServerListSettled(); });
        if (serverListRequest && !serverListRequest->IsDone())
            serverListRequest->Cancel();
        if (isAuthenticated)
            co_return;

        const ServerListOutcome outcome = AcceptServerList(serverListRequest.get());
        if (outcome == ServerListOutcome::Unusable) {
            Log::Debug("This link did not work. Let's try the next one");
            continue;
        }
        if (outcome == ServerListOutcome::Maintenance)
            co_return;
        // The list says how long its probes get; a list that asks for days must not stop the fallback.
        co_await Engine::WaitSeconds(
            static_cast<float>(std::clamp<std::int32_t>(serverState->Timeout, 0, MaxProbeWaitSeconds)));
        if (isAuthenticated)
            co_return;
        Log::Debug("IPs of this link did not work. Let's try the next one");
    }
}

bool ServerManager::ServerListSettled() const {
    return !serverListRequest || serverListRequest->IsDone() || GetWorld()->GetClock().Reached(serverListDeadline);
}

std::shared_ptr<Platform::HttpOperation> ServerManager::RequestServerList(const std::string& url) const {
    Platform::HttpClient* http = Platform::Services::Current().Http;
    if (!http) {
        Log::Error("No HTTP client to ask for the server list");
        return nullptr;
    }
    Platform::HttpRequest request;
    request.Url = url;
    request.Timeout = std::chrono::milliseconds(static_cast<int>(ServerListTimeoutSeconds * 1000));
    request.MaxBodyBytes = ServerListMaxBodyBytes;
    return http->Get(std::move(request));
}

ServerManager::ServerListOutcome ServerManager::AcceptServerList(const Platform::HttpOperation* operation) {
    if (!operation || !operation->IsDone() || !operation->Response().TransferSucceeded() ||
        operation->Response().StatusCode != 200)
        return ServerListOutcome::Unusable;
    const std::string& body = operation->Response().Body;
    Log::Debug(Log::Printable(body));
    auto parsed = ServerStateHelper::Parse(body);
    if (!parsed) {
        Log::Warning(std::string("The server list is not usable (") + ServerListErrorName(parsed.Error().Reason) +
                     ": " + Log::Printable(parsed.Error().Detail) + ")");
        return ServerListOutcome::Unusable;
    }
    serverState = std::move(*parsed);
    if (serverState->UnderMaintenance) {
        const bool farsi = LocalizationManager::CurrentLanguage() == Services::LocalizedLanguage::Farsi;
        ShowMaintenanceMessage(farsi ? serverState->MaintenanceMessageFarsi : serverState->MaintenanceMessageEnglish);
        return ServerListOutcome::Maintenance;
    }
    StartProbes(*serverState);
    return ServerListOutcome::Probing;
}

Engine::Routine ServerManager::Fallback() {
    Log::Debug("Trying to connect to default IP and Port");
    Engine::Preferences& preferences = Engine::Preferences::Shared();
    std::string ip = preferences.GetString(ServerIPKey, fallbackServerIP);
    int port = preferences.GetInt(ServerPortKey, fallbackServerPort);
    if (ip.empty() || !IsUsablePort(port)) {
        Log::Warning("The stored server address is not usable; probing the built-in fallback");
        ip = fallbackServerIP;
        port = fallbackServerPort;
    }
    if (!serverIPConnections.empty())
        serverIPConnections.front()->Initialize(ip, port);
    co_await Engine::WaitSeconds(FallbackWaitSeconds);
    if (!isAuthenticated)
        ShowMaintenanceMessage(LocalizationManager::GetLocalizedValue(MaintenanceMessageKey));
}

void ServerManager::StartProbes(const ServerStateHelper& state) {
    std::size_t slot = 0;
    for (const std::string& entry : state.IP) {
        if (slot >= serverIPConnections.size())
            break;
        if (!ServerAddress::Parse(entry)) {
            // A broken entry is no server; the next good one gets the slot.
            Log::Warning("Skipping a server-list entry that is not host:port: " + Log::Printable(entry));
            continue;
        }
        serverIPConnections[slot++]->Initialize(entry);
    }
}

void ServerManager::DestroyProbes() {
    for (ServerIPConnection* slot : serverIPConnections)
        slot->Destroy();
    serverIPConnections.clear();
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
    DestroyProbes();
    ConnectToServer();
}

// ---- The connection ----

void ServerManager::ConnectToServer() {
    if (!NetworkReachable())
        return;
    if (serverIP.empty() || !IsUsablePort(serverPort)) {
        Log::Error("No usable server address to connect to: " + ServerAddress::Format(serverIP, serverPort));
        return;
    }
    RetireConnection();
    connection = std::make_unique<ServerConnection>(serverIP, static_cast<std::uint16_t>(serverPort));
    connection->OnConnected.Add([this] { HandleConnected(); });
    connection->OnConnectionFailed.Add([this] { HandleConnectionFailed(); });
    connection->OnDisconnected.Add([this] { HandleDisconnected(); });
    Forward(connection->OnMatchStartEvent, ServerMatchStartEvent);
    Forward(connection->OnMovePawnEvent, ServerMovePawnEvent);
    Forward(connection->OnMovePawnEndedEvent, ServerMovePawnEndedEvent);
    Forward(connection->OnPlayerStatusUpdatedEvent, ServerPlayerStatusUpdatedEvent);
    Forward(connection->OnBoosterActivatedEvent, ServerBoosterActivatedEvent);
    Forward(connection->OnMatchEndEvent, ServerMatchEndEvent);
    connection->Connect();
    if (ActiveScreen() == ScreenId::Loading)
        UpdateLoadingStatus("connecting...", 20);
}

template <class T>
void ServerManager::Forward(MatchEvent<T>& own, MatchEvent<T>& published) {
    own.Add([&published](std::shared_ptr<const T> serverEvent) {
        if (published.HasSubscribers())
            published.Raise(std::move(serverEvent));
    });
}

void ServerManager::RetireConnection() {
    // Freeing a replaced connection object closes its socket and joins its threads. That waits for the next
    // pump, because the pump of that very connection may be what brought us here.
    if (connection)
        retired.push_back(std::move(connection));
}

void ServerManager::SendMessage(const Models::Message& args, ResultCallback<Models::ResponseMessage> OnResult,
    FailedCallback OnFailed) {
    Send<Models::Message, Models::ResponseMessage>(args, std::move(OnResult), std::move(OnFailed));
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
    StartReconnectProcess();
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
        if (!isReconnecting || isConnectedToServer) {
            if (DialogPopupManager* dialog = DialogPopupManager::Instance())
                dialog->DisableConnectionLostUI();
            co_return;
        }
        Log::Debug("Reconnecting...");
        ConnectToServer();
        co_await Engine::WaitSeconds(ReconnectIntervalSeconds);
    }
}

void ServerManager::Reconnect() {
    Models::ReconnectRequest request;
    request.DeviceID = DeviceIdentifier();
    // The reply may be handed over after this manager is gone (the re-send list outlives it).
    const Engine::Handle<Engine::Component> self = GetHandle();
    Send<Models::ReconnectRequest, Models::ReconnectResponse>(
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
    if (!serverState)
        return std::nullopt;
    return serverState->GetCDN(serverIP, serverPort);
}

} // namespace Quillmere::Account
