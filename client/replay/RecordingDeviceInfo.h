#pragma once
// The device facts of a recorded session: read from the machine once, at the start, and written to the
// recording; the network's reachability is read at every question, as it can change, and each answer is
// written. The device's name (the host name) identifies the player as the device identifier does.

#include "client/replay/SessionDeviceInfo.h"
#include "engine/support/InputRecorder.h"

namespace Quillmere::Replay {

class RecordingDeviceInfo final : public SessionDeviceInfo {
public:
    explicit RecordingDeviceInfo(std::unique_ptr<Platform::DeviceInfo> machine);

    // Writes the facts read at the start; once the recorder has written the session's start.
    void RecordFacts(Engine::InputRecorder& recorder) const;

    bool IsNetworkReachable() const override;
};

} // namespace Quillmere::Replay
