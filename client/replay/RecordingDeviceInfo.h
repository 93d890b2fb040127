#pragma once
// The device facts of a recorded session: read from the machine once, at the start, and written to the
// recording; the network's reachability is read at every question, as it can change, and each answer is
// written. The device's name (the host name) identifies the player as the device identifier does.

#include "client/replay/RecordedResults.h"
#include "engine/support/InputRecorder.h"
#include "platform/device/DeviceInfo.h"

#include <memory>

namespace Quillmere::Replay {

class RecordingDeviceInfo final : public Platform::DeviceInfo {
public:
    explicit RecordingDeviceInfo(std::unique_ptr<Platform::DeviceInfo> machine);

    // Writes the facts read at the start; once the recorder has written the session's start.
    void RecordFacts(Engine::InputRecorder& recorder) const;

    std::string UniqueIdentifier() const override { return machine->UniqueIdentifier(); }
    std::string DeviceName() const override { return facts.Name; }
    std::string DeviceModel() const override { return facts.Model; }
    std::string OperatingSystem() const override { return facts.OperatingSystem; }
    std::string ApplicationVersion() const override { return facts.ApplicationVersion; }
    bool IsNetworkReachable() const override;
    Platform::TimeZoneFacts LocalTimeZone() const override { return facts.TimeZone; }
    std::filesystem::path DataDirectory() const override { return machine->DataDirectory(); }

private:
    std::unique_ptr<Platform::DeviceInfo> machine;
    RecordedResults::DeviceFacts facts;
};

} // namespace Quillmere::Replay
