#include "client/services/images/AbsoluteUrl.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Quillmere::Services::Testing {
namespace {

struct Case {
    std::string Input;
    std::optional<std::string> Normalised;
};

TEST(AbsoluteUrlTest, AddressesNormaliseToOneFormOrAreRefused) {
    const std::vector<Case> cases{
        {"http://example.com/a.png", "http://example.com/a.png"},
        {"HTTPS://Example.COM/Path/A.png", "https://example.com/Path/A.png"},
        {"  http://example.com/a.png \n", "http://example.com/a.png"},
        {"http://example.com", "http://example.com/"},
        {"http://example.com?x=1", "http://example.com/?x=1"},
        {"http://example.com:80/a", "http://example.com/a"},
        {"https://example.com:443/a", "https://example.com/a"},
        {"http://example.com:443/a", "http://example.com:443/a"},
        {"http://example.com:0080/a", "http://example.com/a"},
        {"http://127.0.0.1:8080/images/a.svg", "http://127.0.0.1:8080/images/a.svg"},
        {"http://[::1]:8080/a", "http://[::1]:8080/a"},
        {"http://user:secret@example.com/a", "http://user:secret@example.com/a"},
        {"http://example.com/a/./b/../c", "http://example.com/a/c"},
        {"http://example.com/../../etc/passwd", "http://example.com/etc/passwd"},
        {"http://example.com/a/..", "http://example.com/"},
        {"http://example.com/a/b/.", "http://example.com/a/b/"},
        {"http://example.com\\a\\b.png", "http://example.com/a/b.png"},
        {"http://example.com/my picture.png", "http://example.com/my%20picture.png"},
        {"http://example.com/\xD8\xA7.png", "http://example.com/%D8%A7.png"},
        {"http://example.com/100%25/a%zz", "http://example.com/100%25/a%25zz"},
        {"http://example.com/a?q=a b#frag ment", "http://example.com/a?q=a%20b#frag%20ment"},
        {"http://example.com/a?up=../..", "http://example.com/a?up=../.."},
        {"", std::nullopt},
        {"example.com/a.png", std::nullopt},
        {"/a.png", std::nullopt},
        {"://example.com/a", std::nullopt},
        {"ftp://example.com/a", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"javascript://alert(1)", std::nullopt},
        {"http://", std::nullopt},
        {"http:///a", std::nullopt},
        {"http://exa mple.com/a", std::nullopt},
        {"http://example.com:port/a", std::nullopt},
        {"http://example.com:65536/a", std::nullopt},
        {"http://example.com:123456/a", std::nullopt},
        {"http://[::1/a", std::nullopt},
        {"http://example.com/" + std::string(AbsoluteUrl::MaxLength, 'a'), std::nullopt},
    };
    for (const Case& test : cases)
        EXPECT_EQ(AbsoluteUrl::Normalise(test.Input), test.Normalised) << test.Input;
}

TEST(AbsoluteUrlTest, NormalisingTwiceChangesNothing) {
    for (const char* input : {"HTTP://Example.com:80", "http://example.com/a b/../c%zz?x y#z", "http://[::1]:443/x"}) {
        const auto once = AbsoluteUrl::Normalise(input);
        ASSERT_TRUE(once) << input;
        EXPECT_EQ(AbsoluteUrl::Normalise(*once), once) << input;
    }
}

} // namespace
} // namespace Quillmere::Services::Testing
