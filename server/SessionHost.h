#pragma once
// What a session needs from its server: somewhere to hand requests, and word when the connection is gone.

#include "messages/Message.h"

#include <cstdint>
#include <memory>

namespace Quillmere::Server {

class Session;

class SessionHost {
public:
    virtual ~SessionHost() = default;
    // request is empty when the frame carried nil or a union key this server does not know.
    virtual void OnRequest(Session& session, std::int32_t requestId, std::unique_ptr<Models::Message> request) = 0;
    virtual void OnSessionClosed(Session& session) = 0;
};

} // namespace Quillmere::Server
