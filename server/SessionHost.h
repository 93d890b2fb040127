#pragma once
// What a session needs from its server: word that requests are waiting, and word when the connection is gone.

#include "messages/Message.h"

#include <cstdint>
#include <memory>

namespace Quillmere::Server {

class Session;

class SessionHost {
public:
    virtual ~SessionHost() = default;
    // The session's request queue was empty and has requests now.
    virtual void OnRequestsQueued(Session& session) = 0;
    virtual void OnSessionClosed(Session& session) = 0;
};

} // namespace Quillmere::Server
