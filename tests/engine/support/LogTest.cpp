/*
 * Checks the two ends of logging: which messages reach a sink, and how text is made printable. The
 * console and tracing switches are global to the process, so the first test puts both back for the
 * tests that follow.
 */
#include "engine/support/Log.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quillmere;

TEST(Log, SinksSeeTheTextUnchangedWithItsLevel) {
    Log::SetConsole(false);
    std::vector<std::pair<Log::Level, std::string>> seen;
    // The id is the only way back to this sink. It is removed before the end because the lambda
    // refers to a local vector.
    int id = Log::AddSink([&](Log::Level level, std::string_view text) { seen.emplace_back(level, text); });
    Log::Debug("<< MatchStartEvent");
    Log::Warning("ServerConnection >>> Sending this request:FindMatchRequest");
    Log::Trace("screen Game"); // tracing is off by default
    Log::EnableTrace(true);
    Log::Trace("screen Game");
    Log::EnableTrace(false);
    Log::RemoveSink(id);
    Log::Error("after removal");

    // Five messages are logged and three arrive: the first trace comes before tracing is on, and
    // the error after the sink is gone. The assert also guards the indexing below.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(Log::Level::Debug, std::string("<< MatchStartEvent")));
    EXPECT_EQ(seen[1].first, Log::Level::Warning);
    EXPECT_EQ(seen[2], std::make_pair(Log::Level::Trace, std::string("screen Game")));
    Log::SetConsole(true);
}

namespace Quillmere::Log {
namespace {

TEST(LogPrintable, EscapesControlCharactersAndCutsLongTexts) {
    const struct {
        std::string Text;
        // The limit counts bytes of the text. Three bytes at a limit of 3 stay whole, while eight
        // are cut to three and followed by the full length.
        std::size_t Limit;
        std::string Expected;
    } cases[] = {
        {"plain text", 100, "plain text"},
        {"two\nlines\r\n", 100, "two\\nlines\\r\\n"},
        {std::string("nul\0bell\a", 9), 100, "nul\\x00bell\\x07"},
        {"esc\x1b[31mred\x7f", 100, "esc\\x1b[31mred\\x7f"},
        {"back\\slash\ttab", 100, "back\\\\slash\\ttab"},
        {"\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85", 100, "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85"},
        {"abcdefgh", 3, "abc... (8 bytes)"},
        {"abc", 3, "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Printable(c.Text, c.Limit), c.Expected) << c.Text;
}

} // namespace
} // namespace Quillmere::Log
