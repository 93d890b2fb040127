/*
 * Pins the exact output of three text helpers: the uppercase MD5 digest, form-data escaping and
 * regular expression replacement. Most checks are tables of input and expected text, run once per
 * row. The last escaping test chains two helpers, passing escaped text through the replacement to
 * get the form used in mail addresses. Replacement returns a result that holds either text or an
 * error message, so it is tested before it is dereferenced.
 */
#include "platform/text/Md5.h"
#include "platform/text/RegexReplace.h"
#include "platform/text/UrlEscape.h"

#include <gtest/gtest.h>

namespace Quillmere::Platform {
namespace {

struct DigestCase {
    const char* Input;
    const char* Hex;
};

class Md5Test : public ::testing::TestWithParam<DigestCase> {};

TEST_P(Md5Test, UppercaseHexOfKnownVectors) { EXPECT_EQ(Md5UpperHex(GetParam().Input), GetParam().Hex); }

INSTANTIATE_TEST_SUITE_P(
    Vectors, Md5Test,
    ::testing::Values(DigestCase{"", "D41D8CD98F00B204E9800998ECF8427E"},
                      DigestCase{"a", "0CC175B9C0F1B6A831C399E269772661"},
                      DigestCase{"abc", "900150983CD24FB0D6963F7D28E17F72"},
                      DigestCase{"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
                      DigestCase{"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
                      DigestCase{"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
                                 "57EDF4A22BE3C955AC49DA2E2107B67A"},
                      DigestCase{"http://127.0.0.1:8080/images/avatar_3.png", "7BC1547F1AB75B57CCB544C08325321B"}));

TEST(Md5Test, BinaryInputWithNulBytes) {
    // The explicit length keeps the NUL byte in the view; built from the literal alone, the view
    // would be empty and the digest would be that of "".
    EXPECT_EQ(Md5UpperHex(std::string_view("\0", 1)), "93B885ADFE0DA089CDF634904FD59F71");
}

struct EscapeCase {
    const char* Input;
    const char* Escaped;
};

class UrlEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(UrlEscapeTest, FormDataEncoding) { EXPECT_EQ(UrlEscapeFormData(GetParam().Input), GetParam().Escaped); }

// Letters, digits and "-", "_", "." and "*" stay as they are, a blank becomes "+", and other bytes
// become "%" with two uppercase hex digits. Text outside ASCII is escaped byte by byte in UTF-8,
// so one Persian letter gives two groups. "~" is escaped here too.
INSTANTIATE_TEST_SUITE_P(
    Cases, UrlEscapeTest,
    ::testing::Values(EscapeCase{"", ""}, EscapeCase{"Plain-Text_1.0*", "Plain-Text_1.0*"},
                      EscapeCase{"Ali Reza+1", "Ali+Reza%2B1"}, EscapeCase{"a&b=c/d?e#f", "a%26b%3Dc%2Fd%3Fe%23f"},
                      EscapeCase{"~!'()%", "%7E%21%27%28%29%25"},
                      EscapeCase{"Describe\n\nUsername:\n", "Describe%0A%0AUsername%3A%0A"},
                      EscapeCase{"مشکل در بازی", "%D9%85%D8%B4%DA%A9%D9%84+%D8%AF%D8%B1+%D8%A8%D8%A7%D8%B2%DB%8C"}));

TEST(UrlEscapeTest, OnlyBlanksBecomePercentTwentyWhenPlusIsReplacedAfterwards) {
    // The support mail escapes like this and then turns every "+" into "%20"; a typed "+" must survive.
    const auto mailEscape = [](std::string_view text) {
        // Escaping must come first: "a b+c" becomes "a+b%2Bc", where the one "+" left stands for
        // the blank, and then "a%20b%2Bc". The pattern escapes "+" because it is a repetition sign
        // in a regular expression.
        return *RegexReplace(UrlEscapeFormData(text), "\\+", "%20");
    };
    EXPECT_EQ(mailEscape("a b+c"), "a%20b%2Bc");
    EXPECT_EQ(mailEscape("نام کاربری"), "%D9%86%D8%A7%D9%85%20%DA%A9%D8%A7%D8%B1%D8%A8%D8%B1%DB%8C");
}

struct ReplaceCase {
    const char* Input;
    const char* Pattern;
    const char* Replacement;
    const char* Output;
};

class RegexReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(RegexReplaceTest, ReplacesEveryMatch) {
    const ReplaceCase& c = GetParam();
    const auto result = RegexReplace(c.Input, c.Pattern, c.Replacement);
    ASSERT_TRUE(result) << result.Error();
    EXPECT_EQ(*result, c.Output);
}

constexpr const char* AddressAndPort = R"(\b(?:\d{1,3}\.){3}\d{1,3}:\d+\b)";

// "$1" inserts the first group and "$&" the whole match, so "b" turns into "[bb]". "x*" matches
// the empty input once, which gives a single "-".
INSTANTIATE_TEST_SUITE_P(
    Cases, RegexReplaceTest,
    ::testing::Values(
        ReplaceCase{"http://10.0.0.5:2023/images/a.png", AddressAndPort, "cdn.example", "http://cdn.example/images/a.png"},
        ReplaceCase{"http://host/images/a.png", AddressAndPort, "cdn.example", "http://host/images/a.png"},
        ReplaceCase{"1.2.3.4:1 and 5.6.7.8:22", AddressAndPort, "X", "X and X"},
        ReplaceCase{"10.0.0.5/no-port", AddressAndPort, "X", "10.0.0.5/no-port"},
        ReplaceCase{"abc", "(b)", "[$1$&]", "a[bb]c"}, ReplaceCase{"", "x*", "-", "-"}));

TEST(RegexReplaceTest, BadPatternIsAnErrorNotACrash) {
    const auto result = RegexReplace("text", "(unclosed", "x");
    ASSERT_FALSE(result);
    EXPECT_NE(result.Error().find("invalid regular expression"), std::string::npos);
}

} // namespace
} // namespace Quillmere::Platform
