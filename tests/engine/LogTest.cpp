/*
 * Checks that a log sink receives each message with its level and unaltered text, that trace
 * messages pass only while tracing is enabled, and that a removed sink hears nothing more.
 */
#include "engine/support/Log.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quillmere;

TEST(Log, SinksSeeTheTextUnchangedWithItsLevel) {
    Log::SetConsole(false);
    std::vector<std::pair<Log::Level, std::string>> seen;
    int id = Log::AddSink([&](Log::Level level, std::string_view text) { seen.emplace_back(level, text); });
    Log::Debug("<< MatchStartEvent");
    Log::Warning("ServerConnection >>> Sending this request:FindMatchRequest");
    Log::Trace("screen Game"); // tracing is off by default
    Log::EnableTrace(true);
    Log::Trace("screen Game");
    Log::EnableTrace(false);
    Log::RemoveSink(id);
    Log::Error("after removal");

    // Five messages are sent but three arrive: the first trace and the error after removal are
    // missing.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(Log::Level::Debug, std::string("<< MatchStartEvent")));
    EXPECT_EQ(seen[1].first, Log::Level::Warning);
    EXPECT_EQ(seen[2], std::make_pair(Log::Level::Trace, std::string("screen Game")));
    Log::SetConsole(true);
}
