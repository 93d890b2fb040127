#pragma once
// The device a recorded or a replayed session sees: the facts that hold for the whole session, and the
// machine's identifier and data directory. What becomes of the network's reachability is each one's own.

#include "client/replay/RecordedResults.h"
#include "platform/device/DeviceInfo.h"

#include <memory>

namespace Quillmere::Replay {

class SessionDeviceInfo : public Platform::DeviceInfo {
public:
    SessionDeviceInfo(std::unique_ptr<Platform::DeviceInfo> machine, RecordedResults::DeviceFacts facts)
        : machine(std::move(machine)), facts(std::move(facts)) {}

    std::string UniqueIdentifier() const override { return machine->UniqueIdentifier(); }
    std::string DeviceName() const override { return facts.Name; }
    std::string DeviceModel() const override { return facts.Model; }
    std::string OperatingSystem() const override { return facts.OperatingSystem; }
    std::string ApplicationVersion() const override { return facts.ApplicationVersion; }
    Platform::TimeZoneFacts LocalTimeZone() const override { return facts.TimeZone; }
    std::filesystem::path DataDirectory() const override { return machine->DataDirectory(); }

protected:
    std::unique_ptr<Platform::DeviceInfo> machine;
    RecordedResults::DeviceFacts facts;
};

} // namespace Quillmere::Replay
