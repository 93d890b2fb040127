#pragma once
// Files and directories under the persistent data directory, with every path confined to it.

#include "platform/Expected.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Platform {

enum class FileError {
    InvalidPath, // empty, absolute, "..", a NUL byte, or leading outside through a link
    NotFound,
    IoError,
};

const char* FileErrorName(FileError error);

class DataFiles {
public:
    explicit DataFiles(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root; }

    // The absolute path of a relative one ("ImageAssetManager/ABCD"), or InvalidPath.
    Expected<std::filesystem::path, FileError> Resolve(std::string_view relative) const;

    bool Exists(std::string_view relative) const;
    Expected<std::string, FileError> Read(std::string_view relative) const;
    // Replaces the file as a whole (written beside it, then renamed), creating missing directories.
    Expected<void, FileError> Write(std::string_view relative, std::string_view bytes) const;
    Expected<void, FileError> Append(std::string_view relative, std::string_view bytes) const;
    Expected<void, FileError> Remove(std::string_view relative) const;
    Expected<void, FileError> CreateDirectory(std::string_view relative) const;
    // Removes the directory with everything in it. The data directory itself cannot be removed.
    Expected<void, FileError> RemoveDirectory(std::string_view relative) const;
    // Names of the entries of a directory, sorted; an empty path lists the data directory itself.
    Expected<std::vector<std::string>, FileError> List(std::string_view relative) const;

private:
    Expected<std::filesystem::path, FileError> ResolveOrRoot(std::string_view relative) const;
    // Resolve, then create the missing directories above the file; `what` names the operation in the log.
    Expected<std::filesystem::path, FileError> ResolveWithParent(std::string_view relative, const char* what) const;

    std::filesystem::path root;
};

} // namespace Quillmere::Platform
