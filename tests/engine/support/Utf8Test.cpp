#include "engine/support/Utf8.h"

#include <gtest/gtest.h>

namespace Quillmere::Engine {
namespace {

TEST(Utf8, RoundTripsEveryEncodingLength) {
    const std::string texts[] = {"", "Play", "سلام", "۱۲۳", "a\u200cb", "\U0001F3B2 dice", "Héllo wörld"};
    for (const std::string& text : texts)
        EXPECT_EQ(Utf8::Encode(Utf8::Decode(text)), text) << text;
    EXPECT_EQ(Utf8::Decode("س"), U"س");
    EXPECT_EQ(Utf8::Decode("\U0001F3B2").size(), 1u);
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    struct Case {
        std::string Bytes;
        std::u32string Expected;
    };
    const Case cases[] = {
        {"\xff", U"\uFFFD"},
        {"a\xd8", U"a\uFFFD"},          // cut after the lead byte
        {"\xe2\x82", U"\uFFFD"},        // cut inside a three-byte sequence
        {"\xd8z", U"\uFFFDz"},          // a lead byte followed by a plain letter keeps the letter
        {"\xc0\xaf", U"\uFFFD"},        // overlong form of '/'
        {"\xed\xa0\x80", U"\uFFFD"},    // a surrogate half
        {"\x80x", U"\uFFFDx"},          // a stray continuation byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8::Decode(c.Bytes), c.Expected) << testing::PrintToString(c.Bytes);
}

} // namespace
} // namespace Quillmere::Engine
