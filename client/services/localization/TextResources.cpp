/*
 * Turns a resource path into the contents of a file below one root folder, or into an error value.
 * Read first rejects a path that is not confined, then probes the candidate names until one is a
 * regular file, and that file alone decides the result. The root lives in a single function-local
 * string that Root, SetRoot and Read share, so replacing it affects the next Read.
 */
#include "client/services/localization/TextResources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Quillmere::Services {

namespace {

std::string& RootStorage() {
    static std::string root = QUILLMERE_ASSETS_DIR;
    return root;
}

bool IsConfinedRelativePath(const std::filesystem::path& path) {
    if (path.empty() || path.is_absolute() || path.has_root_name())
        return false;
    // Whole components are compared, so "a..b" passes, while "a/../b" is refused even though it
    // would end up below the root.
    for (const auto& part : path)
        if (part == "..")
            return false;
    return true;
}

} // namespace

const char* ResourceErrorName(ResourceError error) {
    switch (error) {
    case ResourceError::NotFound: return "NotFound";
    case ResourceError::Unreadable: return "Unreadable";
    }
    return "Unknown";
}

const std::string& TextResources::Root() { return RootStorage(); }

void TextResources::SetRoot(std::string root) { RootStorage() = std::move(root); }

Platform::Expected<std::string, ResourceError> TextResources::Read(std::string_view resourcePath) {
    namespace fs = std::filesystem;
    const fs::path relative{std::string(resourcePath)};
    if (!IsConfinedRelativePath(relative))
        return Platform::MakeUnexpected(ResourceError::NotFound);

    for (const char* extension : {".csv", ".txt", ""}) {
        fs::path candidate = fs::path(Root()) / relative;
        // Appends to the last component instead of replacing an extension: "notes.v2" is tried as
        // "notes.v2.csv", with ".v2" kept.
        candidate += extension;
        std::error_code error;
        // The error_code overload does not throw; a missing file or a directory just moves on to
        // the next extension.
        if (!fs::is_regular_file(candidate, error))
            continue;
        std::ifstream file(candidate, std::ios::binary);
        if (!file)
            return Platform::MakeUnexpected(ResourceError::Unreadable);
        std::ostringstream text;
        text << file.rdbuf();
        if (file.bad())
            return Platform::MakeUnexpected(ResourceError::Unreadable);
        return text.str();
    }
    return Platform::MakeUnexpected(ResourceError::NotFound);
}

} // namespace Quillmere::Services
