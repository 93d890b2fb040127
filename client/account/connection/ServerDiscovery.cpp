#include "client/account/connection/ServerDiscovery.h"

#include "client/account/connection/ClientSettings.h"
#include "client/account/connection/LoadingFlow.h"
#include "client/account/connection/ServerAddress.h"
#include "client/account/connection/ServerIPConnection.h"
#include "client/services/localization/LocalizationManager.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/support/Log.h"
#include "engine/support/Preferences.h"
#include "platform/Services.h"
#include "platform/text/UrlEscape.h"

#include <algorithm>
#include <utility>

namespace Quillmere::Account {
namespace {

using Services::DialogPopupManager;
using Services::LocalizationManager;

constexpr const char* MaintenanceMessageKey = "maintenance_message";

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

} // namespace

ServerDiscovery::ServerDiscovery(Engine::Component& owner, std::function<bool()> serverChosen,
    std::function<void(const std::string&)> showMaintenance)
    : owner(owner), serverChosen(std::move(serverChosen)), showMaintenance(std::move(showMaintenance)) {}

void ServerDiscovery::Configure(const ClientSettings& settings) {
    hostServerLinks = settings.HostServerLinks;
    fallbackServerIP = settings.FallbackServerIP;
    fallbackServerPort = settings.FallbackServerPort;
}

void ServerDiscovery::AddProbeSlots(int count) {
    const int slots = std::max(MinimumProbeSlots, count);
    for (int i = 0; i < slots; ++i) {
        Engine::Node* slot = owner.GetNode()->CreateChild("ServerIPConnection" + std::to_string(i));
        probes.push_back(slot->AddComponent<ServerIPConnection>());
    }
}

void ServerDiscovery::Start() {
    search = owner.StartRoutine(Discover(BuildQuery()));
}

std::string ServerDiscovery::BuildQuery() const {
    std::string query = QueryFormat;
    // Every value is escaped: a device id may hold a blank, "&", "#" or even a placeholder of its own.
    ReplaceAll(query, "{0}", Platform::UrlEscapeFormData(ApplicationVersion()));
    ReplaceAll(query, "{1}", Platform::UrlEscapeFormData(Models::MarketName(LoadingFlow::BuildMarket())));
    ReplaceAll(query, "{2}", Platform::UrlEscapeFormData(DeviceIdentifier()));
    ReplaceAll(query, "{3}",
        Platform::UrlEscapeFormData(Services::LanguageName(LocalizationManager::CurrentLanguage())));
    return query;
}

Engine::Routine ServerDiscovery::Discover(std::string query) {
    for (std::size_t index = 0;; ++index) {
        if (serverChosen())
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
            owner.GetWorld()->GetClock().TimeNanoseconds() + Engine::Clock::SecondsToNanoseconds(ServerListTimeoutSeconds);
        // NOTE: the condition captures nothing but this. GCC 12 destroys the captures of a closure written
        // inside a co_await expression twice, which breaks a captured shared pointer.
        co_await Engine::WaitUntil([this] { return ServerListSettled(); });
        if (serverListRequest && !serverListRequest->IsDone())
            serverListRequest->Cancel();
        if (serverChosen())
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
        if (serverChosen())
            co_return;
        Log::Debug("IPs of this link did not work. Let's try the next one");
    }
}

bool ServerDiscovery::ServerListSettled() const {
    return !serverListRequest || serverListRequest->IsDone() || owner.GetWorld()->GetClock().Reached(serverListDeadline);
}

std::shared_ptr<Platform::HttpOperation> ServerDiscovery::RequestServerList(const std::string& url) const {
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

ServerDiscovery::ServerListOutcome ServerDiscovery::AcceptServerList(const Platform::HttpOperation* operation) {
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
        showMaintenance(farsi ? serverState->MaintenanceMessageFarsi : serverState->MaintenanceMessageEnglish);
        return ServerListOutcome::Maintenance;
    }
    StartProbes(*serverState);
    return ServerListOutcome::Probing;
}

Engine::Routine ServerDiscovery::Fallback() {
    Log::Debug("Trying to connect to default IP and Port");
    Engine::Preferences& preferences = Engine::Preferences::Shared();
    std::string ip = preferences.GetString(ServerIPKey, fallbackServerIP);
    int port = preferences.GetInt(ServerPortKey, fallbackServerPort);
    if (ip.empty() || !ServerAddress::IsUsablePort(port)) {
        Log::Warning("The stored server address is not usable; probing the built-in fallback");
        ip = fallbackServerIP;
        port = fallbackServerPort;
    }
    if (!probes.empty())
        probes.front()->Initialize(ip, port);
    co_await Engine::WaitSeconds(FallbackWaitSeconds);
    if (!serverChosen())
        showMaintenance(LocalizationManager::GetLocalizedValue(MaintenanceMessageKey));
}

void ServerDiscovery::StartProbes(const ServerStateHelper& state) {
    std::size_t slot = 0;
    for (const std::string& entry : state.IP) {
        if (slot >= probes.size())
            break;
        if (!ServerAddress::Parse(entry)) {
            // A broken entry is no server; the next good one gets the slot.
            Log::Warning("Skipping a server-list entry that is not host:port: " + Log::Printable(entry));
            continue;
        }
        probes[slot++]->Initialize(entry);
    }
}

void ServerDiscovery::DestroyProbes() {
    for (ServerIPConnection* slot : probes)
        slot->Destroy();
    probes.clear();
}

} // namespace Quillmere::Account
