/*
 * Fills a folder with generated pictures and reads single pictures back by name. Populate is meant
 * to run before pictures are asked for, though Find simply returns nothing for a missing file.
 * Find reads from disk on each call, so a file replaced in the folder shows at the next request.
 */
#include "server/ImageLibrary.h"

#include "server/ServerLog.h"
#include "server/PictureMaker.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace Quillmere::Server {
namespace fs = std::filesystem;

ImageLibrary::ImageLibrary(fs::path imagesFolder) : folder(std::move(imagesFolder)) {}

// Stops at the first failure but keeps what was written, so a later call goes on with the missing
// files.
bool ImageLibrary::Populate() {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        ServerLog::Error("Cannot create the pictures folder " + folder.string() + ": " + error.message());
        return false;
    }
    for (const GeneratedPicture& picture : PictureMaker::All()) {
        const fs::path path = folder / picture.Name;
        if (fs::exists(path, error))
            continue;
        std::ofstream out(path, std::ios::binary);
        out.write(picture.Bytes.data(), static_cast<std::streamsize>(picture.Bytes.size()));
        // A stream that failed to open stays failed through the write, so this check covers both.
        if (!out) {
            ServerLog::Error("Cannot write the picture " + path.string());
            return false;
        }
    }
    return true;
}

// "a-1.svg" passes; "a.b.svg" has two dots, "a/b.svg" a separator, and "A.PNG" fails because the
// extension is case-sensitive.
bool ImageLibrary::IsAcceptableName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '.')
        return false;
    int dots = 0;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_';
        if (c == '.')
            ++dots;
        else if (!plain)
            return false;
    }
    if (dots != 1)
        return false;
    const std::string_view extension = name.substr(name.rfind('.') + 1);
    return extension == "svg" || extension == "png";
}

std::optional<ImageFile> ImageLibrary::Find(std::string_view name) const {
    if (!IsAcceptableName(name))
        return std::nullopt;

    std::error_code error;
    // The folder is resolved too, since it may be relative or reached through a link, and the
    // comparison below needs both paths in the same form.
    const fs::path root = fs::weakly_canonical(folder, error);
    if (error)
        return std::nullopt;
    const fs::path file = fs::weakly_canonical(folder / fs::path(std::string(name)), error);
    // A link to a file directly in the folder passes; one leading elsewhere has a different
    // parent. Directories and missing files fail the last test.
    if (error || file.parent_path() != root || !fs::is_regular_file(file, error))
        return std::nullopt;

    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    ImageFile image;
    image.Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    image.ContentType = name.ends_with(".svg") ? "image/svg+xml" : "image/png";
    return image;
}

} // namespace Quillmere::Server
