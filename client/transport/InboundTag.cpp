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
                Engine::RecordedInput input = tag->Input;
                input.Channel = channel;
                recorder->Record(std::move(input));
            }
        }
        if (callback)
            callback();
    };
}

} // namespace Quillmere::Networking
