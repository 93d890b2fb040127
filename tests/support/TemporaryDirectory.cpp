#include "tests/support/TemporaryDirectory.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace Quillmere::TestSupport {

TemporaryDirectory::TemporaryDirectory(const std::string& stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    const char* made = ::mkdtemp(pattern.data());
    if (!made) {
        // Without it a test would write into whatever directory it runs in.
        std::perror(("cannot make a temporary directory " + pattern).c_str());
        std::abort();
    }
    path = made;
}

TemporaryDirectory::~TemporaryDirectory() {
    if (path.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

} // namespace Quillmere::TestSupport
