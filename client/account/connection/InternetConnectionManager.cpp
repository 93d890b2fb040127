#include "client/account/connection/InternetConnectionManager.h"

#include "client/account/connection/ClientSettings.h"
#include "client/account/connection/ServerManager.h"
#include "engine/support/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "platform/Services.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmere::Account {
InternetConnectionManager* InternetConnectionManager::Build(Engine::World& world) {
    if (InternetConnectionManager* live = Instance())
        return live;
    Engine::Node* node = world.PersistentRoot().CreateChild("InternetConnectionManager");
    return node->AddComponent<InternetConnectionManager>();
}

Models::CheckInternetConnection InternetConnectionManager::DefaultConfiguration() {
    const ClientSettings& settings = ClientSettings::Current();
    Models::CheckInternetConnection configuration;
    configuration.PingTimeoutMilliseconds = settings.PingTimeoutMilliseconds;
    configuration.IPs = settings.PingTargets;
    return configuration;
}

void InternetConnectionManager::Awake() {
    // A later copy is refused and destroys its own node.
    duplicate = !Slot::Register(this);
}

void InternetConnectionManager::Start() {
    // Initialize may already have started the loop in the frame the manager was created.
    if (!duplicate && !loop.IsRunning())
        Restart();
}

void InternetConnectionManager::OnDestroy() {
    Slot::Clear(this);
}

void InternetConnectionManager::Initialize(const Models::CheckInternetConnection& configuration) {
    checkInternetConnection = configuration;
    if (!duplicate)
        Restart();
}

void InternetConnectionManager::Restart() {
    StopRoutine(loop);
    loop = StartRoutine(CheckLoop());
}

Engine::Routine InternetConnectionManager::CheckLoop() {
    for (;;) {
        co_await Engine::WaitUntil([] { return HasInternetConnection; });

        // One pass works on the configuration it started with; Initialize restarts the loop anyway.
        const std::vector<std::string> addresses = checkInternetConnection.IPs.value_or(std::vector<std::string>{});
        const float waitSeconds = static_cast<float>(checkInternetConnection.PingTimeoutMilliseconds) / 1000.0f;
        bool succeeded = false;
        for (const std::string& address : addresses) {
            Log::Debug("Checking internet by pinging to: " + address);
            Platform::Pinger* pinger = Platform::Services::Current().Ping;
            std::shared_ptr<Platform::PingOperation> ping = pinger ? pinger->Ping(address) : nullptr;
            // The full time is always waited, also when the echo comes back earlier.
            co_await Engine::WaitSeconds(waitSeconds);
            if (ping && ping->IsDone() && ping->Time() > 0) {
                succeeded = true;
                break;
            }
            if (ping && !ping->IsDone())
                ping->Cancel();
        }

        HasInternetConnection = succeeded;
        if (!succeeded) {
            // The server connection may still look alive, but without the internet it cannot be trusted.
            if (ServerManager* manager = ServerManager::Instance())
                manager->ConnectionLost();
        }
        co_await Engine::WaitSeconds(PauseSeconds);
    }
}

} // namespace Quillmere::Account
