#pragma once
// The pictures served under "/images/": a folder of files, filled with generated pictures on first use.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Quillmere::Server {

struct ImageFile {
    std::string Bytes;
    std::string ContentType;
};

class ImageLibrary {
public:
    explicit ImageLibrary(std::filesystem::path folder);

    // Writes the generated pictures that are missing (existing files are left alone). False when the folder
    // cannot be written.
    bool Populate();

    // The picture with this plain file name. Names with separators, "..", a leading dot, other characters than
    // letters, digits, '-', '_' and one '.', or an extension other than svg/png are refused, and so is a file
    // that resolves (through links) outside the folder.
    std::optional<ImageFile> Find(std::string_view name) const;

    static bool IsAcceptableName(std::string_view name);

private:
    std::filesystem::path folder;
};

} // namespace Quillmere::Server
