#pragma once
// The device's unique identifier: generated once and kept in a file under the data directory.

#include <filesystem>
#include <string>

namespace Quillmere::Platform {

class DeviceIdentifier {
public:
    static constexpr const char* FileName = "device_id";

    // Reads the stored identifier, or generates and stores one. When the directory cannot be written the
    // generated identifier still serves this run (and an error line says so).
    static std::string LoadOrCreate(const std::filesystem::path& dataDirectory);
    // 32 lowercase hexadecimal digits from the system's random source.
    static std::string Generate();
    // Letters, digits, '-' and '_', 1 to 128 of them.
    static bool IsValid(const std::string& identifier);
};

} // namespace Quillmere::Platform
