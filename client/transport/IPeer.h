#pragma once
// The connection to the game server as the typed layer sees it: connection notifications, numbered requests
// answered by one reply each, and event subscriptions by exact record type.

#include "client/transport/EventHandlers.h"
#include "client/transport/Notification.h"
#include "client/transport/TransportError.h"
#include "messages/Message.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Quillmere::Networking {

// Called once with either an error or the reply (both absent when the reply's body decoded empty).
template <class R>
using ReplyCallback = std::function<void(std::shared_ptr<Models::ErrorMessage> error, std::shared_ptr<R> reply)>;

// The untyped form that the peer stores. It runs on the reading thread; a returned error ends the connection.
using RawReplyCallback =
    std::function<TransportError(std::shared_ptr<Models::ErrorMessage> error, std::shared_ptr<Models::Message> reply)>;

// The record type name of R for error texts ("Quillmere::Models::PingResponse").
std::string ReplyTypeName(const std::type_info& type);

// Converts a decoded reply to the record type R that its request expects; null when it is another record.
// This is the one place where a reply leaves its type-erased form.
template <class R, class From>
std::shared_ptr<R> ConvertReply(const std::shared_ptr<From>& reply) {
    return std::dynamic_pointer_cast<R>(reply);
}

// The peer's form of a callback that wants the reply as R: an error passes through, an absent reply stays
// absent, and a reply of another record type is a fault that ends the connection.
template <class R>
RawReplyCallback TypedReply(ReplyCallback<R> cb) {
    return [cb = std::move(cb)](std::shared_ptr<Models::ErrorMessage> error, std::shared_ptr<Models::Message> reply) {
        if (error) {
            if (cb)
                cb(std::move(error), nullptr);
            return TransportError{};
        }
        std::shared_ptr<R> typed = ConvertReply<R>(reply);
        if (reply && !typed)
            return TransportError{TransportErrorKind::InvalidCast,
                std::string("Unable to cast object of type '") + reply->TypeName() + "' to type '" +
                    ReplyTypeName(typeid(R)) + "'.",
                {}};
        if (cb)
            cb(nullptr, std::move(typed));
        return TransportError{};
    };
}

class IPeer {
public:
    virtual ~IPeer() = default;

    Notification<> OnConnect;
    Notification<> OnConnectFailed;
    Notification<> OnDisconnect;

    // Starts connecting in the background; exactly one of OnConnect or OnConnectFailed follows.
    virtual void Connect(const std::string& hostname, int port, int connectionTimeout) = 0;
    virtual void Disconnect() = 0;

    // Numbers, frames and sends args; cb runs on the reading thread when the reply arrives.
    template <class C, class R>
    void Request(const C& args, ReplyCallback<R> cb);
    virtual void RequestMessage(const Models::Message& args, RawReplyCallback cb) = 0;

    // Adds cb to the handlers of record type T. Subscribe before Connect.
    template <class T>
    void Subscribe(EventHandler<T> cb);

protected:
    // The handler list of one record type, created by create() on first use. Lists live as long as the peer.
    virtual IEventHandlers& HandlersFor(std::type_index type,
        const std::function<std::shared_ptr<IEventHandlers>()>& create) = 0;
};

template <class C, class R>
void IPeer::Request(const C& args, ReplyCallback<R> cb) {
    RequestMessage(args, TypedReply<R>(std::move(cb)));
}

template <class T>
void IPeer::Subscribe(EventHandler<T> cb) {
    IEventHandlers& list =
        HandlersFor(std::type_index(typeid(T)), [] { return std::make_shared<EventHandlers<T>>(); });
    static_cast<EventHandlers<T>&>(list).Handlers.Add(std::move(cb));
}

} // namespace Quillmere::Networking
