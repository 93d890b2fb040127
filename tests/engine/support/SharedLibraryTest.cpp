// Libraries the window opens on first use: what is there is found, and what is not says why.

#include "engine/support/SharedLibrary.h"

#include <gtest/gtest.h>

namespace Quillmere::Engine {
namespace {

TEST(SharedLibrary, FindsWhatIsThereAndNamesWhatIsNot) {
    const struct {
        const char* Library;
        const char* Function;
        bool Opened;
        bool Found;
        const char* Problem; // a part of the reason, when there is one
    } cases[] = {
        {"libm.so.6", "cos", true, true, ""},
        {"libm.so.6", "no_such_function", true, false, "no_such_function"},
        {"libquillmere-no-such-library.so.0", "cos", false, false, "libquillmere-no-such-library.so.0"},
    };
    for (const auto& c : cases) {
        SharedLibrary library(c.Library);
        EXPECT_EQ(library.Opened(), c.Opened) << c.Library;
        double (*function)(double) = nullptr;
        EXPECT_EQ(library.Bind(function, c.Function), c.Found) << c.Library << " " << c.Function;
        EXPECT_EQ(function != nullptr, c.Found);
        if (c.Found) {
            EXPECT_DOUBLE_EQ(function(0.0), 1.0);
        }
        EXPECT_NE(library.Problem().find(c.Problem), std::string::npos) << library.Problem();
        EXPECT_EQ(library.Problem().empty(), c.Found) << c.Library << " " << c.Function;
    }
}

} // namespace
} // namespace Quillmere::Engine
