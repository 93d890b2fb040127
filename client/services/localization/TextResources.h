#pragma once
// Text resources by path ("Localization/Localization"), read from the application's assets folder.

#include <string>
#include <string_view>

#include "platform/Expected.h"

namespace Quillmere::Services {

enum class ResourceError { NotFound, Unreadable };
const char* ResourceErrorName(ResourceError error);

class TextResources {
public:
    // The resource path names a file below the root without its extension; ".csv", ".txt" and no
    // extension are tried in that order. Paths that climb out of the root are refused as not found.
    static Platform::Expected<std::string, ResourceError> Read(std::string_view resourcePath);

    // The assets folder of the build unless replaced (tests, installed layouts).
    static const std::string& Root();
    static void SetRoot(std::string root);
};

} // namespace Quillmere::Services
