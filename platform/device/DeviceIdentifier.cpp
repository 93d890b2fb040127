#include "platform/device/DeviceIdentifier.h"

#include "engine/support/Log.h"
#include "platform/device/DataDirectory.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <unistd.h>

namespace Quillmere::Platform {
namespace {

std::optional<std::string> ReadStored(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in)
        return std::nullopt;
    std::string identifier;
    std::getline(in, identifier);
    while (!identifier.empty() && std::isspace(static_cast<unsigned char>(identifier.back())))
        identifier.pop_back();
    if (!DeviceIdentifier::IsValid(identifier))
        return std::nullopt;
    return identifier;
}

} // namespace

bool DeviceIdentifier::IsValid(const std::string& identifier) {
    if (identifier.empty() || identifier.size() > 128)
        return false;
    for (const char c : identifier)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            return false;
    return true;
}

std::string DeviceIdentifier::Generate() {
    std::random_device random;
    std::string identifier;
    static const char* digits = "0123456789abcdef";
    for (int i = 0; i < 32; ++i)
        identifier += digits[random() & 0xf];
    return identifier;
}

std::string DeviceIdentifier::LoadOrCreate(const std::filesystem::path& dataDirectory) {
    const auto file = dataDirectory / FileName;
    if (auto stored = ReadStored(file))
        return *stored;

    std::error_code error;
    const bool unreadableStored = std::filesystem::exists(file, error);
    if (unreadableStored)
        Log::Warning("The stored device identifier is unreadable; a new one replaces it");

    const std::string identifier = Generate();
    if (!DataDirectory::Ensure(dataDirectory))
        return identifier;

    // Written to a private file and then linked into place, so that two processes starting together on
    // the same directory both end up with the one identifier that was linked first.
    const auto temporary = dataDirectory / (std::string(FileName) + "." + std::to_string(::getpid()) + ".tmp");
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << identifier << '\n';
        if (!out.flush()) {
            Log::Error("Cannot store the device identifier in " + file.string());
            std::filesystem::remove(temporary, error);
            return identifier;
        }
    }
    // Only a file that was unreadable a moment ago is removed: one that appeared since belongs to another
    // process starting on the same directory, and its identifier must win.
    if (unreadableStored && !ReadStored(file))
        std::filesystem::remove(file, error);
    std::filesystem::create_hard_link(temporary, file, error);
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    if (auto stored = ReadStored(file))
        return *stored;
    Log::Error("Cannot store the device identifier in " + file.string() + ": " + error.message());
    return identifier;
}

} // namespace Quillmere::Platform
