/*
 * Gathers facts about a desktop machine from system files and calls. The constructor settles the
 * data directory and the identifier once; the host name, model, system, reachability and time zone
 * are read afresh on each call. Sources that cannot be read lead to simpler text instead of an
 * error.
 */
#include "platform/device/DesktopDeviceInfo.h"

#include "engine/support/Log.h"
#include "platform/device/DataDirectory.h"
#include "platform/device/DeviceIdentifier.h"
#include "platform/device/NetworkReachability.h"

#include <cctype>
#include <fstream>
#include <sys/utsname.h>
#include <unistd.h>

namespace Quillmere::Platform {
namespace {

// The casts matter because std::isspace is undefined for negative char values, which non-ASCII
// bytes can be.
std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    return text.substr(start);
}

// A file that cannot be opened gives an empty string, which DeviceModel takes as "not known".
std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return Trimmed(line);
}

std::string OsReleaseName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0)
            continue;
        // 12 is the length of "PRETTY_NAME=". A value of "Some Linux" with its quotes has 12
        // characters, and substr(1, 10) leaves the name alone.
        std::string value = line.substr(12);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

} // namespace

// The directory must be settled before the identifier, which may be stored in it. dataDirectory
// reads settings, so settings has to stay declared first. A chosen identifier is used as given and
// skips the stored one.
DesktopDeviceInfo::DesktopDeviceInfo(DeviceSettings chosen)
    : settings(std::move(chosen)), dataDirectory(DataDirectory::Resolve(settings.DataDirectory)) {
    DataDirectory::Ensure(dataDirectory);
    if (settings.DeviceIdentifier && !settings.DeviceIdentifier->empty())
        identifier = *settings.DeviceIdentifier;
    else
        identifier = DeviceIdentifier::LoadOrCreate(dataDirectory);
}

std::string DesktopDeviceInfo::DeviceName() const {
    // gethostname may leave a truncated name unterminated; the zeroed array and the spared last
    // byte keep it terminated.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "desktop";
    return name;
}

std::string DesktopDeviceInfo::DeviceModel() const {
    const std::string vendor = FirstLine("/sys/class/dmi/id/sys_vendor");
    const std::string product = FirstLine("/sys/class/dmi/id/product_name");
    // A vendor without a product is not used; the result is then the machine type, such as
    // "Desktop x86_64".
    if (!product.empty())
        return vendor.empty() ? product : vendor + " " + product;
    utsname system{};
    ::uname(&system);
    return std::string("Desktop ") + system.machine;
}

std::string DesktopDeviceInfo::OperatingSystem() const {
    utsname system{};
    ::uname(&system);
    const std::string kernel = std::string(system.sysname) + " " + system.release + " " + system.machine;
    const std::string distribution = OsReleaseName();
    return distribution.empty() ? kernel : distribution + " (" + kernel + ")";
}

std::string DesktopDeviceInfo::ApplicationVersion() const { return QUILLMERE_VERSION_STRING; }

bool DesktopDeviceInfo::IsNetworkReachable() const {
    // Tests whether a value was set, not what it is, so a forced false also wins.
    if (settings.ForcedReachability)
        return *settings.ForcedReachability;
    return NetworkReachability::IsReachable();
}

TimeZoneFacts DesktopDeviceInfo::LocalTimeZone() const { return ReadLocalTimeZone(); }

} // namespace Quillmere::Platform
