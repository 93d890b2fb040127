#pragma once
// What a session needs from its server: word that requests are waiting or may be answered again, what its
// outbox holds, and word when the connection is gone.

#include "messages/Message.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Quillmere::Server {

class Session;

class SessionHost {
public:
    virtual ~SessionHost() = default;
    // The session's request queue was empty and has requests now.
    virtual void OnRequestsQueued(Session& session) = 0;
    // A client that had too much unread has read enough of it that its requests may be answered again.
    virtual void OnBacklogWritten(Session& session) = 0;
    // The memory the session's unwritten replies and events hold went from before to after (bytes).
    virtual void OnOutboxResized(Session& session, std::size_t before, std::size_t after) = 0;
    virtual void OnSessionClosed(Session& session) = 0;
};

} // namespace Quillmere::Server
