#pragma once
// Where the game's read-only files (sprites, sounds, the localisation table) are: beside an installed
// executable under ../share/quillmere, or else in the source tree the build was made from. The working
// directory never decides.

#include <filesystem>
#include <optional>

namespace Quillmere::Platform {

class AssetDirectory {
public:
    // The installed folder of this executable if it holds the assets, otherwise `buildTree`.
    static std::filesystem::path Resolve(const std::filesystem::path& buildTree);
    // The same rule for a given executable (tests).
    static std::filesystem::path ResolveFor(const std::optional<std::filesystem::path>& executable,
                                            const std::filesystem::path& buildTree);
    // The running program's own file, read from /proc; nothing when the system does not say.
    static std::optional<std::filesystem::path> RunningExecutable();
};

} // namespace Quillmere::Platform
