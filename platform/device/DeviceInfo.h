#pragma once
// Facts about the device and the application that the client reports to the server and acts on.

#include "platform/device/TimeZoneFacts.h"

#include <filesystem>
#include <string>

namespace Quillmere::Platform {

class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;

    virtual std::string UniqueIdentifier() const = 0;
    virtual std::string DeviceName() const = 0;
    virtual std::string DeviceModel() const = 0;
    virtual std::string OperatingSystem() const = 0;
    virtual std::string ApplicationVersion() const = 0;
    virtual bool IsNetworkReachable() const = 0;
    virtual TimeZoneFacts LocalTimeZone() const = 0;
    virtual std::filesystem::path DataDirectory() const = 0;
};

} // namespace Quillmere::Platform
