#pragma once
// The include rules of the project's layers, and a reader that finds every include in the source tree.
// Paths are relative to the repository root, with '/' separators ("engine/ui/Image.h").

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Layers {

struct IncludeLine {
    std::string File; // the including file
    int Line = 0;
    std::string Written;  // as written, with its quotes or angle brackets
    std::string Included; // the project file it names, or what was written when it names none
};

// Why an include from `file` of `included` crosses a layer, or nothing when it is allowed.
std::optional<std::string> CrossedLayer(std::string_view file, std::string_view included);

// The folders of the source tree whose files are read.
const std::vector<std::string>& ScannedFolders();

// Every include of every C and C++ source and header under the scanned folders of `root`. Includes in
// comments are left out; a quoted include is looked up beside its file first, as the compiler does.
std::vector<IncludeLine> ReadIncludes(const std::filesystem::path& root);

} // namespace Quillmere::Layers
