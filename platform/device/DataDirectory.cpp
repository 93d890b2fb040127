/*
 * Chooses the data directory from the override, the environment or the user database, and creates
 * it on request. Resolve only computes a path; Ensure is the step that touches the disk.
 */
#include "platform/device/DataDirectory.h"

#include "engine/support/Log.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace Quillmere::Platform {

std::filesystem::path DataDirectory::Resolve(const std::optional<std::filesystem::path>& override) {
    // An override is used without adding "quillmere". A relative one is taken from the working
    // directory: "run/../data" started in /srv becomes "/srv/data".
    if (override && !override->empty())
        return std::filesystem::absolute(*override).lexically_normal();
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "quillmere";
    std::filesystem::path home;
    if (const char* variable = std::getenv("HOME"); variable && *variable)
        home = variable;
    else if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        home = entry->pw_dir;
    else
        home = std::filesystem::temp_directory_path();
    return home / ".local" / "share" / "quillmere";
}

bool DataDirectory::Ensure(const std::filesystem::path& directory) {
    std::error_code error;
    // A directory that already exists is not an error here, so Ensure can be called repeatedly.
    std::filesystem::create_directories(directory, error);
    if (error) {
        Log::Error("Cannot create the data directory " + directory.string() + ": " + error.message());
        return false;
    }
    return true;
}

} // namespace Quillmere::Platform
