/*
 * Starts the real ping at once but hands the caller a separate operation, which Poll completes
 * once the real one is done.
 */
#include "client/replay/RecordingPinger.h"

#include "client/replay/RecordedResults.h"

#include <algorithm>

namespace Quillmere::Replay {

std::shared_ptr<Platform::PingOperation> RecordingPinger::Ping(const std::string& address) {
    Running ping{++pings, inner->Ping(address), std::make_shared<Platform::PingOperation>(address)};
    running.push_back(ping);
    return ping.Shown;
}

void RecordingPinger::Poll() {
    Engine::InputRecorder* recorder = Engine::InputRecorder::Active();
    std::erase_if(running, [recorder](const Running& ping) {
        // Passed on to the real ping, whose entry stays until it reports done.
        if (ping.Shown->IsCancelled())
            ping.Real->Cancel();
        if (!ping.Real->IsDone())
            return false;
        const Engine::RecordedInput input = RecordedResults::PingToInput(ping.Ordinal, *ping.Real);
        // Completed from the recorded form, not from the real ping, so live session and replay see
        // the same result.
        RecordedResults::CompletePing(input, *ping.Shown);
        if (recorder)
            recorder->Record(input);
        return true;
    });
}

} // namespace Quillmere::Replay
