#pragma once
// Where every persisted thing lives: the user's XDG data directory plus "/quillmere", or a chosen one.

#include <filesystem>
#include <optional>

namespace Quillmere::Platform {

class DataDirectory {
public:
    // An override (the client's --data-dir) wins; otherwise $XDG_DATA_HOME, else ~/.local/share.
    static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& override = std::nullopt);
    // Creates the directory with its parents; false (and an error line) when that fails.
    static bool Ensure(const std::filesystem::path& directory);
};

} // namespace Quillmere::Platform
