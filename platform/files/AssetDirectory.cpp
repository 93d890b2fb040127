#include "platform/files/AssetDirectory.h"

#include <system_error>

namespace Quillmere::Platform {

namespace {

// A folder counts as the assets only when it holds the table every run reads first, so that a stray or
// half-removed share/quillmere next to a development build is not taken for an installation.
bool HoldsAssets(const std::filesystem::path& directory) {
    std::error_code error;
    return std::filesystem::is_regular_file(directory / "Localization" / "Localization.csv", error);
}

} // namespace

std::filesystem::path AssetDirectory::Resolve(const std::filesystem::path& buildTree) {
    return ResolveFor(RunningExecutable(), buildTree);
}

std::filesystem::path AssetDirectory::ResolveFor(const std::optional<std::filesystem::path>& executable,
                                                 const std::filesystem::path& buildTree) {
    // A relative name would be read against the working directory, which must not decide.
    if (executable && executable->is_absolute()) {
        const std::filesystem::path installed =
            (executable->parent_path() / ".." / "share" / "quillmere").lexically_normal();
        if (HoldsAssets(installed))
            return installed;
    }
    return buildTree;
}

std::optional<std::filesystem::path> AssetDirectory::RunningExecutable() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || self.empty())
        return std::nullopt;
    return self;
}

} // namespace Quillmere::Platform
