// The server date-time text in the server's local clock.

#include "server/ServerDateTime.h"
#include "server/VersionCheck.h"

#include <gtest/gtest.h>

namespace Quillmere::Server {
namespace {

TEST(ServerDateTimeTest, FormatAndParseAreInverse) {
    // The cases reach the edges of the calendar: a leap day, the last second of a year and the
    // first second of another. The zeros must come back too, since the comparison is with the
    // original text.
    for (const char* text : {"2024,03,09,17,05,00", "2030,12,31,23,59,59", "2000,01,01,00,00,00", "2024,02,29,12,00,00"}) {
        const std::optional<UnixSeconds> moment = ServerDateTime::Parse(text);
        ASSERT_TRUE(moment) << text;
        EXPECT_EQ(ServerDateTime::Format(*moment), text);
    }
}

TEST(ServerDateTimeTest, LeadingZerosAreOptional) {
    // The padded text is one the round-trip test shows to parse, so equality here cannot come from
    // two empty results.
    EXPECT_EQ(ServerDateTime::Parse("2024,3,9,17,5,0"), ServerDateTime::Parse("2024,03,09,17,05,00"));
}

TEST(ServerDateTimeTest, TextThatNamesNoMomentIsRefused) {
    // Besides a wrong number of fields and impossible dates, the list holds a space before a
    // digit, a trailing comma and a year too large for 32 bits.
    for (const char* text : {"", "2024", "2024,3,9,17,5", "2024,3,9,17,5,0,1", "2024,13,1,0,0,0", "2023,2,29,0,0,0",
                             "2024,4,31,0,0,0", "2024,1,1,24,0,0", "2024,1,1,0,60,0", "2024, 1,1,0,0,0", "a,b,c,d,e,f",
                             "2024,1,1,0,0,0,", "99999999999,1,1,0,0,0"})
        EXPECT_FALSE(ServerDateTime::Parse(text)) << '"' << text << '"';
}

TEST(ServerDateTimeTest, NextMidnightIsTheStartOfTheFollowingDay) {
    EXPECT_EQ(ServerDateTime::Format(ServerDateTime::NextLocalMidnight(*ServerDateTime::Parse("2030,01,31,23,59,59"))),
              "2030,02,01,00,00,00");
    // A moment that is itself midnight moves on a whole day and is not returned unchanged.
    EXPECT_EQ(ServerDateTime::Format(ServerDateTime::NextLocalMidnight(*ServerDateTime::Parse("2030,01,31,00,00,00"))),
              "2030,02,01,00,00,00");
}

struct VersionOrder {
    const char* Left;
    const char* Right;
    int Expected;
};

TEST(VersionCheckTest, ComparesPartByPartAsNumbers) {
    // Parts compare as numbers, so 1.10 is above 1.9; a missing part counts as 0. The twenty-digit
    // part exceeds 64 bits and must still rank above 1.
    const VersionOrder cases[] = {
        {"1.0", "1.0", 0},      {"1.0", "1", 0},           {"1.10", "1.9", 1},     {"1.2.3", "1.2.4", -1},
        {"2", "1.99.99", 1},    {"1.0.0-beta", "1.0.0", 0}, {"", "0", 0},           {"1.a", "1.0", 0},
        {"99999999999999999999", "1", 1},
    };
    for (const VersionOrder& c : cases) {
        EXPECT_EQ(CompareVersions(c.Left, c.Right), c.Expected) << c.Left << " vs " << c.Right;
        // Swapping the operands must flip the sign, and equal versions stay 0.
        EXPECT_EQ(CompareVersions(c.Right, c.Left), -c.Expected) << c.Right << " vs " << c.Left;
    }
}

} // namespace
} // namespace Quillmere::Server
