#include "client/transport/InboundTag.h"

#include <utility>

namespace Quillmere::Networking {

std::shared_ptr<InboundTag>& CurrentInboundTag() {
    thread_local std::shared_ptr<InboundTag> current;
    return current;
}

std::function<void()> TagCallback(std::shared_ptr<InboundTag> tag, int channel, std::function<void()> callback) {
    return [tag = std::move(tag), channel, callback = std::move(callback)] {
        if (!tag->Written) {
            tag->Written = true;
            if (Engine::InputRecorder* recorder = Engine::InputRecorder::Active()) {
                // Written once, so the tag's own input is handed over as it is, not copied.
                tag->Input.Channel = channel;
                recorder->Record(tag->Input);
            }
        }
        if (callback)
            callback();
    };
}

} // namespace Quillmere::Networking
