/*
 * Checks two analytics recorders: one that appends each operation to a file as a line of JSON, and
 * one that keeps the calls in memory. The file tests write through an instance with a fixed clock
 * in a temporary directory, then read the file back and compare the parsed lines. The memory test
 * makes a few calls and checks their order and the filter by kind.
 */
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/analytics/RecordingAnalytics.h"

#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace Quillmere::Platform {
namespace {

using TestSupport::TemporaryDirectory;
using Json = nlohmann::json;

// A missing file gives an empty list. A line that isn't complete JSON makes parse throw, so a
// record split over two lines fails the test.
std::vector<Json> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<Json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(Json::parse(line));
    return lines;
}

class JsonLinesAnalyticsTest : public ::testing::Test {
protected:
    // Every instance uses the fixture's directory, so a second call acts as a later run on the
    // same file. The clock always returns the same instant, with 123 milliseconds to show that the
    // fraction is kept.
    JsonLinesAnalytics NewAnalytics() {
        return JsonLinesAnalytics(DataFiles(directory.Path()), [] {
            return std::chrono::system_clock::time_point(std::chrono::milliseconds(1'700'000'000'123));
        });
    }
    std::vector<Json> Lines() const { return ReadLines(directory.Path() / JsonLinesAnalytics::FileName); }

    TemporaryDirectory directory;
};

TEST_F(JsonLinesAnalyticsTest, EachOperationIsOneJsonLine) {
    auto analytics = NewAnalytics();
    analytics.Initialize();
    analytics.SetCustomDimension01("CafeBazaar");
    analytics.AddDesignEvent("Match:Start:3");
    analytics.AddResourceEvent(ResourceFlowType::Sink, "Coin", 200, "BoosterMenu", "BoosterPack");

    // Read while the instance is still alive, so lines must reach the file without waiting for its
    // destruction.
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "initialize");
    EXPECT_EQ(lines[0]["time"], "2023-11-14T22:13:20.123Z");
    // The dimension is added only to lines written after it was set.
    EXPECT_FALSE(lines[0].contains("customDimension01"));
    EXPECT_EQ(lines[1]["event"], "customDimension01");
    EXPECT_EQ(lines[1]["value"], "CafeBazaar");
    EXPECT_EQ(lines[2]["event"], "design");
    EXPECT_EQ(lines[2]["eventId"], "Match:Start:3");
    EXPECT_EQ(lines[2]["customDimension01"], "CafeBazaar");
    // Comparing the whole object also catches unexpected extra fields. Key order doesn't matter.
    EXPECT_EQ(lines[3], (Json{{"event", "resource"},
                              {"flowType", "Sink"},
                              {"currency", "Coin"},
                              {"amount", 200.0},
                              {"itemType", "BoosterMenu"},
                              {"itemId", "BoosterPack"},
                              {"time", "2023-11-14T22:13:20.123Z"},
                              {"customDimension01", "CafeBazaar"}}));
}

TEST_F(JsonLinesAnalyticsTest, LaterRunsAppendAndAwkwardTextStaysOneLine) {
    NewAnalytics().AddDesignEvent("Match:Player:1:Win");
    auto second = NewAnalytics();
    // A raw line break would split the record, and 0xff isn't valid UTF-8, which the JSON
    // library's default output rejects with an exception. The space after \xff ends the escape,
    // which would otherwise take in the b.
    second.AddDesignEvent("line\nbreak \"quoted\" \xff bad byte");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["eventId"], "Match:Player:1:Win");
    // The first 10 characters are "line", the break and "break", so the test leaves open what
    // replaces the bad byte.
    EXPECT_EQ(lines[1]["eventId"].get<std::string>().substr(0, 10), "line\nbreak");
}

TEST(RecordingAnalyticsTest, KeepsCallsInOrderAndFiltersByKind) {
    RecordingAnalytics analytics;
    analytics.Initialize();
    analytics.AddResourceEvent(ResourceFlowType::Source, "Booster", 1, "Extra", "WheelOfFortune");
    analytics.AddDesignEvent("Match:Bot:2:Lose");
    ASSERT_EQ(analytics.Events().size(), 3u);
    const auto resources = analytics.EventsOf(RecordedAnalyticsEvent::Kind::Resource);
    // Stops here on a wrong count, before the first element is read.
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0].Flow, ResourceFlowType::Source);
    EXPECT_EQ(resources[0].ItemId, "WheelOfFortune");
    EXPECT_EQ(analytics.EventsOf(RecordedAnalyticsEvent::Kind::Design)[0].Text, "Match:Bot:2:Lose");
}

} // namespace
} // namespace Quillmere::Platform
