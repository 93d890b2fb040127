#pragma once
// A fresh, private directory under the system's temporary directory, removed with everything in it when
// the object goes.

#include <filesystem>
#include <string>

namespace Quillmere::TestSupport {

class TemporaryDirectory {
public:
    // The directory's name starts with `stem` and ends in a unique suffix.
    explicit TemporaryDirectory(const std::string& stem = "quillmere-test");
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

} // namespace Quillmere::TestSupport
