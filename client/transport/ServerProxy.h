#pragma once
// The typed layer over the peer. Every reply, event and connection notification is queued and run by Update
// on the thread that calls it (the main thread), never on a network thread. On the match screen each request
// is preceded by a ping that must confirm the connection. The client request layer derives from this class.
// Queueing from a network thread signals Engine::FrameWake, so that the frame that runs the callback comes at
// once instead of at the frame cap's next tick.

#include "client/transport/EventHandlers.h"
#include "client/transport/IPeer.h"
#include "client/transport/Notification.h"
#include "messages/Message.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Quillmere::Networking {

template <class TRes>
using SuccessCallback = std::function<void(std::shared_ptr<TRes> reply)>; // the reply may be absent
using FailureCallback = std::function<void(std::shared_ptr<Models::ErrorMessage> error)>;

class ServerProxy {
public:
    static constexpr int ConnectionTimeout = 5000;

    // Reports a lost connection to the connection lifecycle (ServerManager.ConnectionLost()); set by its owner.
    static std::function<void()> ConnectionLostHook;
    // The active screen's name; the engine's screens unless replaced (tests drive it directly).
    static std::function<std::string()> ActiveScreenName;

    // True after a successful connect; false after a failed connect or a disconnect. Written by network threads.
    std::atomic<bool> IsConnected{false};
    Notification<> OnConnected;
    Notification<> OnConnectionFailed;
    Notification<> OnDisconnected;

    ServerProxy(std::string Host, std::uint16_t Port);
    // Stops the peer (joining its threads) before anything it could call into goes away.
    virtual ~ServerProxy();
    ServerProxy(const ServerProxy&) = delete;
    ServerProxy& operator=(const ServerProxy&) = delete;

    void Connect();
    // Runs the queued callbacks in order, including those that they queue themselves. Work that network
    // threads queue meanwhile waits for the next call, so a steady stream of replies cannot hold the frame.
    // Call once per frame.
    void Update();
    // Callbacks waiting for the next Update.
    std::size_t QueuedCallbacks() const;

protected:
    // Sends args; the reply arrives as the request's own reply record.
    template <Models::RequestRecord T>
    void Request(const T& args, SuccessCallback<Models::ReplyOf<T>> onSucceeded, FailureCallback onFailed);
    // Request without the match-screen ping.
    template <Models::RequestRecord T>
    void SendRequest(const T& args, SuccessCallback<Models::ReplyOf<T>> onSucceeded, FailureCallback onFailed);
    template <class T>
    void Subscribe(EventHandler<T> cb);

    // The untyped forms behind the templates; derived layers may override them.
    virtual void RequestMessage(std::shared_ptr<const Models::Message> args, RawReplyCallback reply);
    virtual void SendRequestMessage(std::shared_ptr<const Models::Message> args, RawReplyCallback reply);

    // Appends work for the next (or the running) Update. Safe from any thread.
    void Enqueue(std::function<void()> callback);
    IPeer& Peer() { return *peer; }
    // The reading thread's handler that converts the reply to TRes and queues the callbacks for Update.
    template <class TRes>
    RawReplyCallback MakeReplyHandler(SuccessCallback<TRes> onSucceeded, FailureCallback onFailed);

private:
    void QueueNotification(Notification<>& notification);
    static void ReportConnectionLost();

    std::unique_ptr<IPeer> peer;
    std::string host;
    std::uint16_t port;
    mutable std::recursive_mutex queueMutex;
    std::vector<std::function<void()>> mainThreadCallbacks;
    std::vector<std::function<void()>> queuedDuringDrain;    // from other threads, for the next drain
    bool draining = false;                                   // written by the draining thread under the lock
    std::thread::id drainingThread;
    std::shared_ptr<int> lifetime = std::make_shared<int>(0); // expires when the proxy is destroyed
};

template <class TRes>
RawReplyCallback ServerProxy::MakeReplyHandler(SuccessCallback<TRes> onSucceeded, FailureCallback onFailed) {
    return TypedReply<TRes>([this, onSucceeded = std::move(onSucceeded), onFailed = std::move(onFailed)](
                                std::shared_ptr<Models::ErrorMessage> error, std::shared_ptr<TRes> typed) {
        if (error) {
            if (onFailed)
                Enqueue([onFailed, error] { onFailed(error); });
            return;
        }
        if (onSucceeded)
            Enqueue([onSucceeded, typed] { onSucceeded(typed); });
    });
}

template <Models::RequestRecord T>
void ServerProxy::Request(const T& args, SuccessCallback<Models::ReplyOf<T>> onSucceeded, FailureCallback onFailed) {
    RequestMessage(std::shared_ptr<const Models::Message>(args.Clone()),
        MakeReplyHandler<Models::ReplyOf<T>>(std::move(onSucceeded), std::move(onFailed)));
}

template <Models::RequestRecord T>
void ServerProxy::SendRequest(const T& args, SuccessCallback<Models::ReplyOf<T>> onSucceeded, FailureCallback onFailed) {
    SendRequestMessage(std::shared_ptr<const Models::Message>(args.Clone()),
        MakeReplyHandler<Models::ReplyOf<T>>(std::move(onSucceeded), std::move(onFailed)));
}

template <class T>
void ServerProxy::Subscribe(EventHandler<T> cb) {
    peer->Subscribe<T>([this, cb = std::move(cb)](std::shared_ptr<const T> message) {
        Enqueue([cb, message] { cb(message); });
    });
}

} // namespace Quillmere::Networking
