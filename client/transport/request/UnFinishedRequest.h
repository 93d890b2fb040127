#pragma once
// One request that has been sent and whose reply has not arrived yet: what is needed to send it again after a
// reconnect and to hand the reply to the caller who first asked.

#include "messages/Message.h"

#include <functional>
#include <memory>

namespace Olvenar::ClientSDK {

class ServerConnection;

struct UnFinishedRequest {
    // The record as it was sent; a private copy, so later edits by the caller do not change a re-send.
    std::shared_ptr<const Quillmere::Models::Message> Args;
    // Sends the request again on a connection, with the caller's own callbacks and reply type.
    std::function<void(ServerConnection& connection)> SendAgain;
    // May be empty.
    std::function<void()> OnFailed;
};

} // namespace Olvenar::ClientSDK
