#pragma once
// The handler lists of server events: one list per record type, each receiving only messages of exactly
// that type.

#include "client/transport/Notification.h"
#include "messages/Message.h"

#include <functional>
#include <memory>

namespace Quillmere::Networking {

// Called with one received event. The record is shared by every handler of its type, so it is read-only.
template <class T>
using EventHandler = std::function<void(std::shared_ptr<const T>)>;

// The type-erased list that the peer keeps per record type.
class IEventHandlers {
public:
    virtual ~IEventHandlers() = default;
    // Passes the message to every handler; the caller guarantees that its runtime type is the list's type.
    virtual void Handle(const std::shared_ptr<const Models::Message>& message) = 0;
};

template <class T>
class EventHandlers final : public IEventHandlers {
public:
    Notification<std::shared_ptr<const T>> Handlers;

    void Handle(const std::shared_ptr<const Models::Message>& message) override {
        Handlers.Raise(std::static_pointer_cast<const T>(message));
    }
};

} // namespace Quillmere::Networking
