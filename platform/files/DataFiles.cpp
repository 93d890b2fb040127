/*
 * Reads and changes files below one root directory, named by relative paths. Each operation first
 * passes its path through Resolve or ResolveOrRoot, which refuse paths that lead outside, and only
 * then touches the disk. Failures come back as a FileError; those of kind IoError are also logged
 * by Failed. The object holds nothing but the root, so each call looks at the disk anew.
 */
#include "platform/files/DataFiles.h"

#include "engine/support/Log.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Quillmere::Platform {
namespace {

namespace fs = std::filesystem;

// Compares whole components, not characters, so "/data/app2" is not within "/data/app". Equal
// paths count as within.
bool IsWithin(const fs::path& candidate, const fs::path& base) {
    auto [baseEnd, candidateAt] = std::mismatch(base.begin(), base.end(), candidate.begin(), candidate.end());
    return baseEnd == base.end();
}

// Returns the error ready to pass on, so a caller can log and leave in one statement. InvalidPath
// and NotFound are ordinary answers and stay out of the log.
Unexpected<FileError> Failed(FileError error, const std::string& what, const fs::path& path,
                             const std::error_code& code = {}) {
    if (error == FileError::IoError)
        Log::Error("File " + what + " failed for " + path.string() + (code ? ": " + code.message() : std::string()));
    return MakeUnexpected(error);
}

} // namespace

const char* FileErrorName(FileError error) {
    switch (error) {
    case FileError::InvalidPath: return "InvalidPath";
    case FileError::NotFound: return "NotFound";
    case FileError::IoError: return "IoError";
    }
    return "Unknown";
}

// Made absolute once, so a later change of working directory does not move the root.
DataFiles::DataFiles(fs::path directory) : root(fs::absolute(directory).lexically_normal()) {}

// Refuses the empty path, which would mean the root itself; List calls ResolveOrRoot directly
// because listing the root is allowed.
Expected<fs::path, FileError> DataFiles::Resolve(std::string_view relative) const {
    if (relative.empty())
        return MakeUnexpected(FileError::InvalidPath);
    return ResolveOrRoot(relative);
}

Expected<fs::path, FileError> DataFiles::ResolveOrRoot(std::string_view relative) const {
    if (relative.find('\0') != std::string_view::npos)
        return MakeUnexpected(FileError::InvalidPath);
    const fs::path given(relative);
    // Joining an absolute path with / would discard the root and keep only the given path.
    if (given.is_absolute() || given.has_root_name() || given.has_root_directory())
        return MakeUnexpected(FileError::InvalidPath);
    // Refused even where the result would stay inside, as in "a/../b", and before normalising,
    // which would remove the "..".
    for (const fs::path& part : given)
        if (part == "..")
            return MakeUnexpected(FileError::InvalidPath);

    // With root "/data", "logs/" becomes "/data/logs/" and then "/data/logs", and "." ends as
    // "/data".
    fs::path joined = (root / given).lexically_normal();
    if (joined.filename().empty()) // "dir/" and "." normalise with a trailing separator
        joined = joined.parent_path();
    // A symbolic link inside the directory must not lead out of it either.
    std::error_code error;
    const fs::path realRoot = fs::weakly_canonical(root, error);
    // weakly_canonical follows links in the part that exists and keeps the rest, so a file yet to
    // be created can be checked too.
    const fs::path realJoined = fs::weakly_canonical(joined, error);
    if (error || !IsWithin(realJoined, realRoot))
        return MakeUnexpected(FileError::InvalidPath);
    return joined;
}

bool DataFiles::Exists(std::string_view relative) const {
    auto path = Resolve(relative);
    std::error_code error;
    // A refused path or a failed check counts as not existing.
    return path && fs::exists(*path, error);
}

Expected<std::string, FileError> DataFiles::Read(std::string_view relative) const {
    auto path = Resolve(relative);
    if (!path)
        return MakeUnexpected(path.Error());
    std::error_code error;
    // A directory also gives NotFound.
    if (!fs::is_regular_file(*path, error))
        return MakeUnexpected(FileError::NotFound);
    std::ifstream in(*path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Catches a failed open. An empty file is no error and returns an empty string.
    if (!in && !in.eof())
        return Failed(FileError::IoError, "read", *path);
    return bytes.str();
}

// For operations that may create the file: missing parent directories are made first. what names
// the operation in the log line.
Expected<fs::path, FileError> DataFiles::ResolveWithParent(std::string_view relative, const char* what) const {
    auto path = Resolve(relative);
    if (!path)
        return MakeUnexpected(path.Error());
    std::error_code error;
    fs::create_directories(path->parent_path(), error);
    if (error)
        return Failed(FileError::IoError, what, *path, error);
    return path;
}

Expected<void, FileError> DataFiles::Write(std::string_view relative, std::string_view bytes) const {
    auto path = ResolveWithParent(relative, "write");
    if (!path)
        return MakeUnexpected(path.Error());
    std::error_code error;
    fs::path temporary = *path;
    // The temporary file sits beside the target, for process 4242 as "save.json.4242.tmp", because
    // rename cannot cross file systems.
    temporary += "." + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Stream failures stick, so this one test covers the open, the write and the flush. The
        // target is still untouched here.
        if (!out.flush()) {
            fs::remove(temporary, error);
            return Failed(FileError::IoError, "write", *path);
        }
    }
    // The rename replaces the target in one step, so a reader finds either the old content or the
    // new, not a part. The stream's scope has ended, so the file is closed by now.
    fs::rename(temporary, *path, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return Failed(FileError::IoError, "write", *path, error);
    }
    return {};
}

Expected<void, FileError> DataFiles::Append(std::string_view relative, std::string_view bytes) const {
    auto path = ResolveWithParent(relative, "append");
    if (!path)
        return MakeUnexpected(path.Error());
    // Extends the file in place, creating it if needed, without the temporary copy that Write
    // uses.
    std::ofstream out(*path, std::ios::binary | std::ios::app);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        return Failed(FileError::IoError, "append", *path);
    return {};
}

Expected<void, FileError> DataFiles::Remove(std::string_view relative) const {
    auto path = Resolve(relative);
    if (!path)
        return MakeUnexpected(path.Error());
    std::error_code error;
    // symlink_status does not follow links, so a link to a directory is removed as a link, while a
    // real directory is refused even when empty.
    if (fs::is_directory(fs::symlink_status(*path, error)))
        return MakeUnexpected(FileError::InvalidPath);
    // remove returns false without an error when there was nothing to remove, which becomes
    // NotFound.
    if (!fs::remove(*path, error))
        return error ? Failed(FileError::IoError, "removal", *path, error) : MakeUnexpected(FileError::NotFound);
    return {};
}

Expected<void, FileError> DataFiles::CreateDirectory(std::string_view relative) const {
    auto path = Resolve(relative);
    if (!path)
        return MakeUnexpected(path.Error());
    std::error_code error;
    // Creates missing parents too, and succeeds if the directory is already there.
    fs::create_directories(*path, error);
    if (error)
        return Failed(FileError::IoError, "directory creation", *path, error);
    return {};
}

Expected<void, FileError> DataFiles::RemoveDirectory(std::string_view relative) const {
    auto path = Resolve(relative);
    if (!path)
        return MakeUnexpected(path.Error());
    if (*path == root)
        return MakeUnexpected(FileError::InvalidPath);
    std::error_code error;
    // A link to a directory is not followed and gives NotFound, so its target keeps its contents.
    if (!fs::is_directory(fs::symlink_status(*path, error)))
        return MakeUnexpected(FileError::NotFound);
    fs::remove_all(*path, error);
    if (error)
        return Failed(FileError::IoError, "directory removal", *path, error);
    return {};
}

Expected<std::vector<std::string>, FileError> DataFiles::List(std::string_view relative) const {
    auto path = ResolveOrRoot(relative);
    if (!path)
        return MakeUnexpected(path.Error());
    std::error_code error;
    if (!fs::is_directory(*path, error))
        return MakeUnexpected(FileError::NotFound);
    std::vector<std::string> names;
    // A failed step also ends the loop, so error is tested afterwards and a partial list is not
    // returned.
    for (fs::directory_iterator it(*path, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    if (error)
        return Failed(FileError::IoError, "listing", *path, error);
    // Directory order is unspecified; sorting makes the result repeatable. The names are bare, and
    // subdirectories are among them.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace Quillmere::Platform
