#pragma once
// Device facts of a desktop machine: host name, hardware model, operating system, interfaces, time zone.

#include "platform/device/DeviceInfo.h"

#include <optional>

namespace Quillmere::Platform {

struct DeviceSettings {
    std::optional<std::filesystem::path> DataDirectory; // the client's --data-dir
    std::optional<std::string> DeviceIdentifier;        // the client's --device-id
    std::optional<bool> ForcedReachability;              // overrides what the interfaces say
};

class DesktopDeviceInfo final : public DeviceInfo {
public:
    // Resolves and creates the data directory and settles the device identifier.
    explicit DesktopDeviceInfo(DeviceSettings settings = {});

    std::string UniqueIdentifier() const override { return identifier; }
    std::string DeviceName() const override;
    std::string DeviceModel() const override;
    std::string OperatingSystem() const override;
    std::string ApplicationVersion() const override;
    bool IsNetworkReachable() const override;
    TimeZoneFacts LocalTimeZone() const override;
    std::filesystem::path DataDirectory() const override { return dataDirectory; }

private:
    DeviceSettings settings;
    std::filesystem::path dataDirectory;
    std::string identifier;
};

} // namespace Quillmere::Platform
