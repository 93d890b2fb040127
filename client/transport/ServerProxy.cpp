#include "client/transport/ServerProxy.h"

#include "client/common/ScreenId.h"
#include "client/transport/TcpPeer.h"
#include "engine/scene/FrameWake.h"
#include "engine/support/Log.h"
#include "engine/scene/Screens.h"
#include "messages/Records.h"

#include <exception>
#include <thread>
#include <typeinfo>
#include <utility>

namespace Quillmere::Networking {
namespace {

std::string EngineScreenName() {
    return Engine::Screens::ActiveName();
}

bool IsReconnectRequest(const Models::Message& message) {
    return typeid(message) == typeid(Models::ReconnectRequest);
}

void RunGuarded(const std::function<void()>& callback) {
    // A failing callback must not stop the frame or keep the callbacks after it from running.
    try {
        callback();
    } catch (const std::exception& exception) {
        Log::Error(std::string("ServerProxy callback failed: ") + exception.what());
    } catch (...) {
        Log::Error("ServerProxy callback failed: unknown error");
    }
}

} // namespace

std::function<void()> ServerProxy::ConnectionLostHook;
std::function<std::string()> ServerProxy::ActiveScreenName = EngineScreenName;

ServerProxy::ServerProxy(std::string Host, std::uint16_t Port)
    : peer(std::make_unique<TcpPeer>()), host(std::move(Host)), port(Port) {
    peer->OnConnect.Add([this] {
        IsConnected = true;
        QueueNotification(OnConnected);
    });
    peer->OnConnectFailed.Add([this] {
        IsConnected = false;
        QueueNotification(OnConnectionFailed);
    });
    peer->OnDisconnect.Add([this] {
        IsConnected = false;
        QueueNotification(OnDisconnected);
    });
}

ServerProxy::~ServerProxy() {
    // The peer's threads call into this object; they must be gone before any member is.
    peer.reset();
}

void ServerProxy::Connect() {
    peer->Connect(host, port, ConnectionTimeout);
}

void ServerProxy::QueueNotification(Notification<>& notification) {
    // A notification nobody listens to at this moment is not queued; a later subscriber does not receive it.
    if (notification.HasSubscribers())
        Enqueue([&notification] { notification.Raise(); });
}

void ServerProxy::Enqueue(std::function<void()> callback) {
    std::lock_guard lock(queueMutex);
    // The lock is not held while callbacks run, so network threads may append during a drain; their work is
    // set aside for the next drain, as if they had waited for the lock, while work that the drain's own
    // callbacks queue still runs in this one.
    const bool fromDrain = draining && std::this_thread::get_id() == drainingThread;
    if (draining && !fromDrain)
        queuedDuringDrain.push_back(std::move(callback));
    else
        mainThreadCallbacks.push_back(std::move(callback));
    // Work from outside the running drain brings the next frame forward, so that its callback runs at once
    // rather than at the frame cap's next tick.
    if (!fromDrain)
        Engine::FrameWake::Signal();
}

std::size_t ServerProxy::QueuedCallbacks() const {
    std::lock_guard lock(queueMutex);
    return mainThreadCallbacks.size() + queuedDuringDrain.size();
}

void ServerProxy::Update() {
    // A callback that pumps the proxy again leaves the remaining work to the drain already running.
    if (draining)
        return;
    {
        std::lock_guard lock(queueMutex);
        draining = true;
        drainingThread = std::this_thread::get_id();
    }
    const std::weak_ptr<int> alive = lifetime;
    std::size_t index = 0;
    for (;;) {
        std::function<void()> callback;
        {
            // The lock is held only to take the next entry, so network threads never wait behind game code.
            std::lock_guard lock(queueMutex);
            if (index >= mainThreadCallbacks.size()) {
                mainThreadCallbacks.clear();
                mainThreadCallbacks.swap(queuedDuringDrain);
                draining = false;
                return;
            }
            callback = std::exchange(mainThreadCallbacks[index], nullptr);
            ++index;
        }
        if (callback)
            RunGuarded(callback);
        if (alive.expired())
            return; // a callback destroyed this proxy; touch nothing of it
    }
}

void ServerProxy::RequestMessage(std::shared_ptr<const Models::Message> args, RawReplyCallback reply) {
    const std::string screen = ActiveScreenName ? ActiveScreenName() : std::string();
    if (ScreenIdFromName(screen) != ScreenId::Game || IsReconnectRequest(*args)) {
        SendRequestMessage(std::move(args), std::move(reply));
        return;
    }
    SendRequest(
        Models::PingRequest{},
        [this, args, reply](std::shared_ptr<Models::PingResponse> pong) {
            // An empty answer confirms nothing, so it counts as no connection.
            if (!pong || !pong->HasConnection) {
                ReportConnectionLost();
                return;
            }
            SendRequestMessage(args, reply);
        },
        [](std::shared_ptr<Models::ErrorMessage>) {
            Log::Debug("Ping request failed");
            ReportConnectionLost();
        });
}

void ServerProxy::SendRequestMessage(std::shared_ptr<const Models::Message> args, RawReplyCallback reply) {
    peer->RequestMessage(*args, std::move(reply));
}

void ServerProxy::ReportConnectionLost() {
    if (ConnectionLostHook)
        ConnectionLostHook();
}

} // namespace Quillmere::Networking
