#include "engine/sdl/BidiLine.h"
#include "engine/support/Utf8.h"

#include <gtest/gtest.h>

namespace Quillmere::Engine::Sdl {
namespace {

// The runs as "text" for left-to-right ones and "<text>" for right-to-left ones, spaces as "_".
std::string Describe(const std::vector<BidiRun>& runs) {
    std::string out;
    for (const BidiRun& run : runs) {
        if (!out.empty())
            out += '|';
        if (run.IsSpace)
            out += std::string(run.Text.size(), '_');
        else if (run.RightToLeft)
            out += "<" + Utf8::Encode(run.Text) + ">";
        else
            out += Utf8::Encode(run.Text);
    }
    return out;
}

TEST(BidiLine, RunsComeInVisualOrder) {
    struct Case {
        const char* Line;
        BaseDirection Base;
        const char* Expected;
    };
    const Case cases[] = {
        {"Play now", BaseDirection::Auto, "Play|_|now"},
        // A Persian line reads from the right: its first word is the rightmost run.
        {"سلام دنیا", BaseDirection::Auto, "<دنیا>|_|<سلام>"},
        {"سلام دنیا", BaseDirection::RightToLeft, "<دنیا>|_|<سلام>"},
        // A Latin word inside a Persian line stays left to right in its place.
        {"بازی Dice ما", BaseDirection::RightToLeft, "<ما>|_|Dice|_|<بازی>"},
        // Two Latin words in a Persian line keep their own order.
        {"برد Quill Mere", BaseDirection::RightToLeft, "Quill|_|Mere|_|<برد>"},
        // Digits are a left-to-right run inside right-to-left text.
        {"امتیاز 120", BaseDirection::RightToLeft, "120|_|<امتیاز>"},
        {"۳۰ سکه", BaseDirection::RightToLeft, "<سکه>|_|۳۰"},
        // A Persian name inside an English line.
        {"Player علی wins", BaseDirection::Auto, "Player|_|<علی>|_|wins"},
        // Forcing right to left on Latin text moves the neutral end to the left.
        {"Hi!", BaseDirection::RightToLeft, "<!>|Hi"},
        {"", BaseDirection::Auto, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(BidiLine::VisualRuns(Utf8::Decode(c.Line), c.Base)), c.Expected) << c.Line;
}

TEST(BidiLine, ParagraphDirectionFollowsTheFirstStrongLetter) {
    struct Case {
        const char* Text;
        BaseDirection Base;
        bool RightToLeft;
    };
    const Case cases[] = {
        {"Hello", BaseDirection::Auto, false},
        {"سلام", BaseDirection::Auto, true},
        {"123 سلام", BaseDirection::Auto, true},
        {"Hello سلام", BaseDirection::Auto, false},
        {"123", BaseDirection::Auto, false},
        {"Hello", BaseDirection::RightToLeft, true},
        {"سلام", BaseDirection::LeftToRight, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BidiLine::IsRightToLeft(Utf8::Decode(c.Text), c.Base), c.RightToLeft) << c.Text;
}

TEST(BidiLine, ArabicScriptCoversPersianLettersAndDigits) {
    for (char32_t c : {U'س', U'پ', U'گ', U'ی', U'۳', U'\uFEFB'})
        EXPECT_TRUE(BidiLine::IsArabicScript(c)) << static_cast<unsigned>(c);
    for (char32_t c : {U'a', U'3', U' ', U'!', U'\u200c'})
        EXPECT_FALSE(BidiLine::IsArabicScript(c)) << static_cast<unsigned>(c);
}

} // namespace
} // namespace Quillmere::Engine::Sdl
