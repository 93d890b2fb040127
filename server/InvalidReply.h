#pragma once
// The answer to a request that cannot apply at all: its own reply record, empty, marked Invalid.

#include "messages/Message.h"

namespace Quillmere::Server {

template <class Response>
Response InvalidReply() {
    Response response;
    response.RequestValidityState = Models::RequestValidityState::Invalid;
    return response;
}

} // namespace Quillmere::Server
