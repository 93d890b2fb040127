#pragma once
// Watches the internet connection by pinging well-known addresses in a loop. When none answers it declares
// the server connection lost (which starts the reconnect loop) and rests until a server connection is made
// again. One instance for the process, under the persistent root; a later duplicate destroys itself.

#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"
#include "messages/ConnectionMessages.h"

namespace Quillmere::Engine {
class World;
}

namespace Quillmere::Account {

class InternetConnectionManager : public Engine::Component {
public:
    static constexpr float PauseSeconds = 5.0f;

    // True at process start. True: the connection is to be checked; false: the device is known to be
    // offline and the check waits for a server connection. Set to true by the server connection coming up.
    static inline bool HasInternetConnection = true;

    // The live instance, or null.
    using Slot = Engine::SingletonSlot<InternetConnectionManager, Engine::SingletonPolicy::KeepFirst>;
    static InternetConnectionManager* Instance() { return Slot::Instance(); }
    // The live instance, or a new one under the world's persistent root configured from the installed
    // client settings.
    static InternetConnectionManager* Build(Engine::World& world);
    // The configuration the built-in settings give: their timeout and ping targets.
    static Models::CheckInternetConnection DefaultConfiguration();

    // Replaces the configuration and restarts the check loop from its beginning.
    void Initialize(const Models::CheckInternetConnection& checkInternetConnection);
    const Models::CheckInternetConnection& Configuration() const { return checkInternetConnection; }
    bool IsChecking() const { return loop.IsRunning(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine CheckLoop();
    void Restart();

    Models::CheckInternetConnection checkInternetConnection = DefaultConfiguration();
    Engine::RoutineHandle loop;
    bool duplicate = false;
};

} // namespace Quillmere::Account
