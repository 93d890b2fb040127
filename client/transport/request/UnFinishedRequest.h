#pragma once
// One request that has been sent and whose reply has not arrived yet: what is needed to send it again after a
// reconnect and to hand the reply to the caller who first asked.

#include "messages/Message.h"

#include <functional>
#include <memory>

namespace Olvenar::ClientSDK {

struct UnFinishedRequest {
    // The record as it was sent; a private copy, so later edits by the caller do not change a re-send.
    std::shared_ptr<const Quillmere::Models::Message> Args;
    // Converts the reply to the caller's reply type and calls the caller's result callback, if there is one.
    std::function<void(std::shared_ptr<Quillmere::Models::ResponseMessage>)> OnResult;
    // May be empty.
    std::function<void()> OnFailed;
};

} // namespace Olvenar::ClientSDK
