// Server date-time texts, the clock difference learnt at authentication, the placeholder years, and the records'
// date-time accessors.

#include "client/account/time/ServerTimeManager.h"
#include "messages/Records.h"
#include "tests/client/account/time/TimeFixture.h"

#include <chrono>

namespace Quillmere::Account::Testing {
namespace {

using namespace std::chrono_literals;

// Checks the server-to-local time conversion against a virtual device clock that the base fixture
// sets to 12:00:05 on 1 January 2030. The learnt difference is static state shared by all tests,
// so it is zeroed both before and after each one. Tests then either learn a difference through
// Initialize or set one directly, and compare converted texts, date-times and record accessors
// with hand-computed moments.
class ServerTimeManagerTest : public TimeTest {
protected:
    ServerTimeManagerTest() { ServerTimeManager::SetTimeDifferenceBetweenServerClient(Engine::Duration::zero()); }
    ~ServerTimeManagerTest() override {
        ServerTimeManager::SetTimeDifferenceBetweenServerClient(Engine::Duration::zero());
        // The hook is global too, so it is cleared here to keep it from outliving the test.
        Models::ServerDateTimeHook = nullptr;
    }
};

TEST_F(ServerTimeManagerTest, HalfTheRoundTripIsTheStampsAgeAndLaterTimesShiftByTheDifference) {
    // The device shows 12:00:05; the stamp says 12:00:00 and took a 2-second round trip, so it was 12:00:01
    // on the server when it arrived.
    ServerTimeManager::Initialize("2030,1,1,12,0,0", 2s);
    EXPECT_EQ(ServerTimeManager::TimeDifferenceBetweenServerClient(), 4s);
    EXPECT_EQ(ServerTimeManager::SyncTimeWithServer("2030,1,1,13,0,0"), At(2030, 1, 1, 13, 0, 4));
    // The 4 s carry 23:59:58 over midnight, so day, month and year must all roll over.
    EXPECT_EQ(ServerTimeManager::SyncTimeWithServer(At(2030, 12, 31, 23, 59, 58)), At(2031, 1, 1, 0, 0, 2));
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(ServerTimeManagerTest, ADeviceBehindTheServerGetsANegativeDifference) {
    // With no round trip the stamp counts as current: 12:00:05 minus 12:00:10 gives -5 s.
    ServerTimeManager::Initialize("2030,1,1,12,0,10", 0s);
    EXPECT_EQ(ServerTimeManager::TimeDifferenceBetweenServerClient(), -5s);
    EXPECT_EQ(ServerTimeManager::SyncTimeWithServer("2030,1,1,0,0,2"), At(2029, 12, 31, 23, 59, 57));
}

TEST_F(ServerTimeManagerTest, ConversionsBeforeAuthenticationUseNoDifference) {
    // No Initialize call here: the zero set by the fixture's constructor is the difference in
    // force.
    EXPECT_EQ(ServerTimeManager::SyncTimeWithServer("2030,1,1,13,0,0"), At(2030, 1, 1, 13, 0, 0));
}

struct TextCase {
    const char* Text;
    Engine::DateTime Expected;
};

TEST_F(ServerTimeManagerTest, WellFormedTextsParseWithOrWithoutLeadingZeros) {
    // Zero-padded pieces are still decimal: "017" is 17, not octal 15. 29 February is accepted
    // because 2024 is a leap year.
    const TextCase cases[] = {
        {"2024,3,9,17,5,0", At(2024, 3, 9, 17, 5, 0)},
        {"2024,03,09,17,05,00", At(2024, 3, 9, 17, 5, 0)},
        {"02024,0003,009,017,005,000", At(2024, 3, 9, 17, 5, 0)},
        {"2024,2,29,23,59,59", At(2024, 2, 29, 23, 59, 59)},
        {"1,1,1,0,0,0", At(1, 1, 1, 0, 0, 0)},
        {"9999,12,31,23,59,59", At(9999, 12, 31, 23, 59, 59)},
        // Pieces after the sixth are not part of the moment.
        {"2024,3,9,17,5,0,123", At(2024, 3, 9, 17, 5, 0)},
    };
    for (const TextCase& test : cases) {
        SCOPED_TRACE(test.Text);
        EXPECT_EQ(ServerTimeManager::ConvertStringToDateTime(test.Text), test.Expected);
    }
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(ServerTimeManagerTest, AMalformedTextWarnsOnceAndStandsForTheYearOnePlaceholder) {
    // A nonzero difference is needed here: with zero, a placeholder wrongly shifted by
    // SyncTimeWithServer would go unnoticed.
    ServerTimeManager::SetTimeDifferenceBetweenServerClient(1h);
    // The cases run from missing or empty pieces, through stray characters and a number too large
    // for 32 bits, to well-formed numbers that name no real date or time, such as 29 February
    // 2023.
    const char* cases[] = {
        "",
        "2024",
        "2024,3,9,17,5",
        "2024,3,9,17,5,",
        ",,,,,",
        "a,b,c,d,e,f",
        "2024,3,9,17,5,x",
        "2024, 3,9,17,5,0",
        "2024,3,9,17,5,0 ",
        "2024;3;9;17;5;0",
        "2024,3.5,9,17,5,0",
        "99999999999,1,1,0,0,0",
        "2024,0,9,17,5,0",
        "2024,13,9,17,5,0",
        "2024,2,30,0,0,0",
        "2023,2,29,0,0,0",
        "2024,3,0,0,0,0",
        "2024,3,9,24,0,0",
        "2024,3,9,23,60,0",
        "2024,3,9,23,59,60",
        "2024,3,9,-1,0,0",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        log.Clear();
        EXPECT_EQ(ServerTimeManager::ConvertStringToDateTime(text), Engine::DateTime{});
        EXPECT_EQ(Warnings().size(), 1u);
        // Cleared again so that the count below belongs to SyncTimeWithServer alone, which must
        // warn once and return the placeholder unshifted.
        log.Clear();
        EXPECT_EQ(ServerTimeManager::SyncTimeWithServer(text), Engine::DateTime{});
        EXPECT_EQ(Warnings().size(), 1u);
    }
}

TEST_F(ServerTimeManagerTest, OnlyYearsFrom1001To2999AreConverted) {
    ServerTimeManager::SetTimeDifferenceBetweenServerClient(90min);
    struct YearCase {
        int Year;
        bool Converted;
    };
    // The year before the shift decides. 2999-12-31 23:00 plus 90 minutes lands in 3000 and is
    // still converted, while the same moment in 1000 stays put although the shift would take it
    // into 1001.
    const YearCase cases[] = {{1, false}, {1000, false}, {1001, true}, {2024, true}, {2999, true}, {3000, false},
        {9999, false}};
    for (const YearCase& test : cases) {
        SCOPED_TRACE(test.Year);
        const Engine::DateTime moment = At(test.Year, 12, 31, 23, 0, 0);
        const Engine::DateTime converted = ServerTimeManager::SyncTimeWithServer(moment);
        EXPECT_EQ(converted, test.Converted ? moment + 90min : moment);
    }
    // The placeholders at both ends survive a difference that would carry them out of range.
    ServerTimeManager::SetTimeDifferenceBetweenServerClient(-48h);
    EXPECT_EQ(ServerTimeManager::SyncTimeWithServer(Engine::DateTime{}), Engine::DateTime{});
    ServerTimeManager::SetTimeDifferenceBetweenServerClient(48h);
    EXPECT_EQ(ServerTimeManager::SyncTimeWithServer("9999,12,31,23,59,59"), At(9999, 12, 31, 23, 59, 59));
}

TEST_F(ServerTimeManagerTest, AMalformedOrPlaceholderStampLeavesTheDifferenceAsItWas) {
    // A placeholder year as the server's own time would shift every later conversion by thousands of years.
    for (const char* stamp : {"2030,1,1,12,0", "9999,12,31,23,59,59", "1,1,1,0,0,0", "3000,1,1,0,0,0"}) {
        SCOPED_TRACE(stamp);
        // Each case starts from a freshly learnt 4 s, so one bad stamp cannot affect the next.
        ServerTimeManager::Initialize("2030,1,1,12,0,0", 2s);
        ASSERT_EQ(ServerTimeManager::TimeDifferenceBetweenServerClient(), 4s);
        log.Clear();
        ServerTimeManager::Initialize(stamp, 2s);
        EXPECT_EQ(ServerTimeManager::TimeDifferenceBetweenServerClient(), 4s);
        // A placeholder stamp warns here, although ConvertStringToDateTime accepts such a text
        // silently.
        EXPECT_EQ(Warnings().size(), 1u);
    }
}

TEST_F(ServerTimeManagerTest, RecordAccessorsGiveLocalTimes) {
    ServerTimeManager::Initialize("2030,1,1,12,0,0", 2s);
    Models::MatchStartEvent start;
    start.MatchStartDateTimeString = "2030,1,1,13,0,0";
    start.MatchEndDateTimeString = "2030,1,1,13,2,0";
    // The accessor parses the record's text and adds the 4 s learnt above.
    EXPECT_EQ(start.MatchStartDateTime(), (Models::DateTime{2030, 1, 1, 13, 0, 4}));
    EXPECT_EQ(start.MatchEndDateTime(), (Models::DateTime{2030, 1, 1, 13, 2, 4}));

    Models::PlayerBackResponse back;
    EXPECT_EQ(back.MatchEndDateTime(), Models::DateTime{}); // no text: the placeholder
}

TEST_F(ServerTimeManagerTest, RecordAccessorsDropTheSubSecondPartOfTheDifference) {
    // A 3-second round trip makes the stamp 1.5 s old: the difference is 3.5 s.
    ServerTimeManager::Initialize("2030,1,1,12,0,0", 3s);
    EXPECT_EQ(ServerTimeManager::TimeDifferenceBetweenServerClient(), 3500ms);
    Models::MatchStartEvent start;
    start.MatchStartDateTimeString = "2030,1,1,13,0,0";
    // 13:00:03.5 becomes 13:00:03: the fraction is cut off, not rounded up to 4.
    EXPECT_EQ(start.MatchStartDateTime(), (Models::DateTime{2030, 1, 1, 13, 0, 3}));
}

} // namespace
} // namespace Quillmere::Account::Testing
