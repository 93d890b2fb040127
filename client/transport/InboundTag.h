#pragma once
// What one received frame or connection notice carries to the main thread while a recorder is in use: the
// input as it entered, written down once when the first of its callbacks runs, at the frame of delivery.
// The reading thread sets the current tag around the handling of one frame, so that every callback the
// frame queues carries it.

#include "engine/support/InputRecorder.h"

#include <functional>
#include <memory>

namespace Quillmere::Networking {

struct InboundTag {
    Engine::RecordedInput Input;
    bool Written = false; // main thread only
};

// The tag of the frame that this thread is handling, or null.
std::shared_ptr<InboundTag>& CurrentInboundTag();

// callback, preceded by recording the tag's input on the connection `channel` the first time any of
// the tag's callbacks runs.
std::function<void()> TagCallback(std::shared_ptr<InboundTag> tag, int channel, std::function<void()> callback);

} // namespace Quillmere::Networking
