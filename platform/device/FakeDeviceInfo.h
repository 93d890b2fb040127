/*
 * Returns device facts straight from public fields, so a test can change one between calls and the
 * next call reports it. Nothing is read from the machine, and no directory is created.
 */
#pragma once
// Device facts for tests: plain fields that a test sets as it likes.

#include "platform/device/DeviceInfo.h"

namespace Quillmere::Platform {

class FakeDeviceInfo final : public DeviceInfo {
public:
    std::string Identifier = "test-device";
    std::string Name = "test-host";
    std::string Model = "Test Model";
    std::string System = "Test OS 1.0";
    std::string Version = "0.0.0";
    bool Reachable = true;
    // Filled by position: Id, StandardName, DaylightName, DisplayName, BaseUtcOffset.
    TimeZoneFacts TimeZone{"UTC", "UTC", "UTC", "(UTC+00:00) UTC", std::chrono::seconds(0)};
    // Relative to the working directory of the test process.
    std::filesystem::path Directory = ".";

    std::string UniqueIdentifier() const override { return Identifier; }
    std::string DeviceName() const override { return Name; }
    std::string DeviceModel() const override { return Model; }
    std::string OperatingSystem() const override { return System; }
    std::string ApplicationVersion() const override { return Version; }
    bool IsNetworkReachable() const override { return Reachable; }
    TimeZoneFacts LocalTimeZone() const override { return TimeZone; }
    std::filesystem::path DataDirectory() const override { return Directory; }
};

} // namespace Quillmere::Platform
