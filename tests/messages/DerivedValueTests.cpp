/*
 * Tests values that the message records work out from their raw fields: dates from the server's
 * comma-separated text, and whether a player is a bot. The date accessors go through
 * ServerDateTimeHook when it is set and otherwise just parse the text. That hook is shared by the
 * whole program, so the tests that use it run in a fixture that clears it.
 */
#include "messages/DateTime.h"
#include "messages/Records.h"

#include <gtest/gtest.h>

namespace Quillmere::Models {
namespace {

TEST(ParseServerDateTime, ReadsSixCommaSeparatedIntegers)
{
    struct Case {
        const char* Text;
        std::optional<DateTime> Expected;
    };
    // Six numbers are required and a seventh is ignored, but spaces, a missing last number and a
    // number too large to hold are refused. The text "1,1,1,0,0,0" gives the same value as
    // DateTime{}, so only the empty optional tells a failed parse from that date.
    const Case cases[] = {
        {"2024,3,9,17,5,0", DateTime{2024, 3, 9, 17, 5, 0}},
        {"2024,03,09,17,05,00", DateTime{2024, 3, 9, 17, 5, 0}},
        {"1,1,1,0,0,0", DateTime{}},
        {"2024,3,9,17,5,0,123", DateTime{2024, 3, 9, 17, 5, 0}},
        {"2024,3,9,17,5", std::nullopt},
        {"2024,3,9,17,5,", std::nullopt},
        {"2024,3,9, 17,5,0", std::nullopt},
        {"2024-03-09 17:05:00", std::nullopt},
        {"", std::nullopt},
        {"99999999999,1,1,0,0,0", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseServerDateTime(c.Text), c.Expected) << c.Text;
    }
}

class ServerDateTimeHookTest : public ::testing::Test {
protected:
    // The hook outlives the test, and the lambda below refers to a local variable of its test.
    // Left in place, it would be called later with a dangling reference.
    void TearDown() override { ServerDateTimeHook = nullptr; }
};

TEST_F(ServerDateTimeHookTest, AccessorsConvertThroughTheHookOnEveryRead)
{
    MatchStartEvent start;
    start.MatchStartDateTimeString = "2024,3,9,17,5,0";
    start.MatchEndDateTimeString = "2024,3,9,17,7,0";
    PlayerBackResponse back;
    back.MatchEndDateTimeString = "2024,3,9,17,7,30";

    // Without the hook the text is only parsed.
    EXPECT_EQ(start.MatchStartDateTime(), (DateTime{2024, 3, 9, 17, 5, 0}));

    int hours = 1;
    // Capturing hours by reference lets the test change the shift without setting the hook again:
    // 17 becomes 18 with one hour and 19 with two. The start time was already read as 17 before
    // the hook was set, so a cached value would fail here.
    ServerDateTimeHook = [&hours](std::string_view text) {
        DateTime value = ParseServerDateTime(text).value_or(DateTime{});
        value.Hour += hours;
        return value;
    };
    EXPECT_EQ(start.MatchStartDateTime(), (DateTime{2024, 3, 9, 18, 5, 0}));
    EXPECT_EQ(start.MatchEndDateTime(), (DateTime{2024, 3, 9, 18, 7, 0}));
    hours = 2;
    EXPECT_EQ(back.MatchEndDateTime(), (DateTime{2024, 3, 9, 19, 7, 30}));
}

TEST_F(ServerDateTimeHookTest, AnAbsentOrBrokenTextGivesTheDefault)
{
    MatchStartEvent start;
    EXPECT_EQ(start.MatchStartDateTime(), DateTime{});
    start.MatchEndDateTimeString = "soon";
    EXPECT_EQ(start.MatchEndDateTime(), DateTime{});
}

TEST(RoomPlayer, IsBotFollowsThePlayerId)
{
    struct Case {
        std::optional<std::int32_t> PlayerID;  // empty: no RoomPlayerInfo
        bool IsBot;
    };
    // Only id 0 marks a bot. A negative id does not, and neither does a player without info.
    for (const Case c : {Case{0, true}, Case{17, false}, Case{-1, false}, Case{std::nullopt, false}}) {
        // Built in one go: assigning over a default RoomPlayer makes GCC 12's optimiser warn, wrongly, that
        // the optional's string may be used uninitialised.
        const RoomPlayer player = [&c] {
            if (!c.PlayerID)
                return RoomPlayer();
            RoomPlayerInfo info;
            info.PlayerID = *c.PlayerID;
            // Checks the info by itself first, as the player must give the same answer once it
            // wraps it.
            EXPECT_EQ(info.IsBot(), c.IsBot);
            return RoomPlayer(info);
        }();
        EXPECT_EQ(player.IsBot(), c.IsBot) << c.PlayerID.value_or(-999);
        EXPECT_FALSE(player.PlayerRoundInfo);
    }
}

} // namespace
} // namespace Quillmere::Models
