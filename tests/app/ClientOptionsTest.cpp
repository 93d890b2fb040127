/*
 * Runs command lines through ParseClientOptions inside the test process and compares the parsed
 * result with what each flag should produce. A good line fills Options; otherwise Options stays
 * empty, and Message and ExitCode tell help (0) from bad usage (2). The tests go through one
 * helper that builds the argument array, except the host and port forms, which call ParseHostPort
 * directly. Tests on the help text also tie what is documented to what is parsed.
 */
#include "app/client/ClientOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Quillmere::App;

namespace {

// Puts a program name in front, because the parser expects argv[0] to be one and does not treat it
// as an option. The insert has to come before the pointers are collected, since it moves the
// strings.
ParsedOptions Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "quillmere");
    std::vector<const char*> argv;
    // The loop takes references: a copy of each string would die at the end of its pass and leave
    // a dangling pointer in argv. The array has no closing null pointer, so the count passed along
    // is its only bound.
    for (auto& arg : args)
        argv.push_back(arg.c_str());
    return ParseClientOptions(static_cast<int>(argv.size()), argv.data());
}

} // namespace

TEST(ClientOptions, TheFixedCommandLineParses) {
    auto parsed = Parse({"--headless", "--data-dir", "/tmp/q", "--market", "GooglePlayStore", "--server-list",
                         "http://127.0.0.1:8080/a", "--server-list", "http://127.0.0.1:8081/b", "--fallback-server",
                         "127.0.0.1:2024", "--manual-connect", "--geoip-url", "http://127.0.0.1:8080",
                         "--ping-targets", "127.0.0.1,::1", "--device-id", "dev-1", "--autoplay", "--matches", "2",
                         "--exit-after", "90", "--trace", "--log-file", "/tmp/q.log"});
    // Stops the test here on failure, because the next line dereferences the optional; the
    // parser's message then explains the refusal.
    ASSERT_TRUE(parsed.Options) << parsed.Message;
    const ClientOptions& o = *parsed.Options;
    EXPECT_TRUE(o.Headless);
    EXPECT_EQ(o.DataDir, "/tmp/q");
    EXPECT_EQ(o.Market, Quillmere::Models::Market::GooglePlayStore);
    // A repeated --server-list adds to the list instead of replacing it, and the order given is
    // kept.
    EXPECT_EQ(o.ServerLists, (std::vector<std::string>{"http://127.0.0.1:8080/a", "http://127.0.0.1:8081/b"}));
    ASSERT_TRUE(o.FallbackServer);
    EXPECT_EQ(o.FallbackServer->Host, "127.0.0.1");
    EXPECT_EQ(o.FallbackServer->Port, 2024);
    EXPECT_TRUE(o.ManualConnect);
    // One --ping-targets value is split at its commas, while the colons of an IPv6 address stay
    // part of the target.
    EXPECT_EQ(o.PingTargets, (std::vector<std::string>{"127.0.0.1", "::1"}));
    EXPECT_EQ(o.DeviceId, "dev-1");
    EXPECT_TRUE(o.Autoplay);
    EXPECT_EQ(o.Matches, 2);
    EXPECT_EQ(o.ExitAfterSeconds, 90.0);
    EXPECT_TRUE(o.Trace);
    EXPECT_EQ(o.LogFile, "/tmp/q.log");
}

TEST(ClientOptions, ScriptedBackKeyTakesItsTime) {
    auto parsed = Parse({"--back-key-at", "0.5", "--exit-on-screen", "MainMenu"});
    ASSERT_TRUE(parsed.Options) << parsed.Message;
    EXPECT_EQ(parsed.Options->BackKeyAtSeconds, 0.5);
    EXPECT_EQ(parsed.Options->ExitOnScreen, Quillmere::ScreenId::MainMenu);
    // Without the flag there must be no back key time at all.
    EXPECT_FALSE(Parse({}).Options->BackKeyAtSeconds);
}

// Both flags take the same spelling of a screen: --exit-on-screen turns it into a ScreenId, while
// --after keeps the whole text, such as "screen Game", as one argument with its space.
TEST(ClientOptions, ScriptsNameTheScreensAsTheTraceLinesDo) {
    using Quillmere::ScreenId;
    const std::pair<const char*, ScreenId> screens[] = {
        {"Loading", ScreenId::Loading}, {"MainMenu", ScreenId::MainMenu}, {"Game", ScreenId::Game}};
    for (const auto& [name, screen] : screens) {
        SCOPED_TRACE(name);
        auto parsed = Parse({"--exit-on-screen", name, "--after", std::string("screen ") + name});
        ASSERT_TRUE(parsed.Options) << parsed.Message;
        EXPECT_EQ(parsed.Options->ExitOnScreen, screen);
        EXPECT_EQ(parsed.Options->After, std::string("screen ") + name);
    }
}

// An empty command line is valid. The market expected here differs from the one in the full
// command line above, so that test cannot pass on the default alone.
TEST(ClientOptions, DefaultsAreTheBuiltInOnes) {
    auto parsed = Parse({});
    ASSERT_TRUE(parsed.Options);
    EXPECT_FALSE(parsed.Options->Headless);
    EXPECT_EQ(parsed.Options->Market, Quillmere::Models::Market::CafeBazaar);
    EXPECT_TRUE(parsed.Options->ServerLists.empty());
    EXPECT_FALSE(parsed.Options->Local);
    EXPECT_FALSE(parsed.Options->Server);
}

TEST(ClientOptions, BadUsageIsExitTwoWithOneLine) {
    // Each entry is one whole command line. Ports must lie in 1 to 65535, so 0 and 65536 sit just
    // outside; "mainmenu" shows that screen names are case-sensitive; --local with --server and
    // --record with --replay exclude each other. The last five break the trace=file form in turn:
    // no equals sign, no trace text, no file, a delay that is no number, and a negative delay.
    const std::vector<std::vector<std::string>> cases = {
        {"--market", "Steam"},
        {"--local", "--server", "127.0.0.1:2023"},
        {"--server", "127.0.0.1"},
        {"--server", "127.0.0.1:0"},
        {"--server", "127.0.0.1:65536"},
        {"--fallback-server", "host:port"},
        {"--screenshot", "a.png"},
        {"--exit-after", "-1"},
        {"--back-key-at", "-1"},
        {"--ping-targets", ","},
        {"--no-such-flag"},
        {"--exit-on-screen", "Boosters"},
        {"--exit-on-screen", "mainmenu"},
        {"--record", "a.rec", "--replay", "b.rec"},
        {"--replay-speed", "0"},
        {"--replay"},
        {"--screenshot-on", "replay end"},
        {"--screenshot-on", "=end.png"},
        {"--screenshot-on", "replay end="},
        {"--screenshot-on", "replay end@soon=end.png"},
        {"--screenshot-on", "replay end@-1=end.png"},
    };
    for (const auto& args : cases) {
        auto parsed = Parse(args);
        SCOPED_TRACE(args.front());
        EXPECT_FALSE(parsed.Options);
        EXPECT_EQ(parsed.ExitCode, 2);
        // Even a trailing line break fails this. An empty message would pass it, hence the
        // separate check that follows.
        EXPECT_EQ(parsed.Message.find('\n'), std::string::npos) << parsed.Message;
        EXPECT_FALSE(parsed.Message.empty());
    }
}

// An IPv6 host needs brackets, since its own colons would make the start of the port ambiguous:
// "[::1]:2023" gives host "::1" and port 2023, while "::1:2023" is refused.
TEST(ClientOptions, HostPortForms) {
    struct Case {
        std::string text;
        bool ok;
        std::string host;
        int port;
    };
    const std::vector<Case> cases = {
        {"127.0.0.1:2023", true, "127.0.0.1", 2023}, {"[::1]:2023", true, "::1", 2023},
        {"localhost:1", true, "localhost", 1},      {"::1:2023", false, "", 0},
        {":2023", false, "", 0},                    {"127.0.0.1:20x3", false, "", 0},
        {"[::1]2023", false, "", 0},
    };
    for (const auto& c : cases) {
        auto parsed = ParseHostPort(c.text);
        EXPECT_EQ(parsed.has_value(), c.ok) << c.text;
        // Host and port are compared only when a result exists and was expected; a wrong outcome
        // has already been reported above.
        if (parsed && c.ok) {
            EXPECT_EQ(parsed->Host, c.host);
            EXPECT_EQ(parsed->Port, c.port);
        }
    }
}

TEST(ClientOptions, RecordingAndReplayingAreDocumentedAndParsed) {
    const std::string help = Parse({"--help"}).Message;
    // The line break and two spaces pin each match to the start of a help entry. The space after
    // --record and --replay keeps --record-private and --replay-speed from matching in their
    // place.
    for (const char* flag : {"\n  --record ", "\n  --record-private", "\n  --replay ", "\n  --replay-speed"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag << " is missing from\n" << help;

    auto parsed = Parse({"--headless", "--record", "bug.rec", "--record-private"});
    ASSERT_TRUE(parsed.Options);
    EXPECT_EQ(parsed.Options->Record, "bug.rec");
    EXPECT_TRUE(parsed.Options->RecordPrivate);
    // The recording keeps the arguments as given, without the program's name.
    EXPECT_EQ(parsed.Options->Arguments,
        (std::vector<std::string>{"--headless", "--record", "bug.rec", "--record-private"}));

    parsed = Parse({"--replay", "bug.rec", "--replay-speed", "2.5"});
    ASSERT_TRUE(parsed.Options);
    EXPECT_EQ(parsed.Options->Replay, "bug.rec");
    EXPECT_DOUBLE_EQ(parsed.Options->ReplaySpeed, 2.5);
}

TEST(ClientOptions, ScriptedPressesAreDocumentedForHeadlessRuns) {
    auto parsed = Parse({"--help"});
    EXPECT_FALSE(parsed.Options);
    EXPECT_EQ(parsed.ExitCode, 0);
    // This refers into parsed, so it must be read before parsed is assigned again below;
    // description is a copy and does not depend on it.
    const std::string& help = parsed.Message;
    const auto press = help.find("\n  --press");
    ASSERT_NE(press, std::string::npos) << help;
    // The flag's own description, up to the next flag's line.
    const std::string description = help.substr(press, help.find("\n  -", press + 1) - press);
    EXPECT_NE(description.find("--headless"), std::string::npos) << description;
    EXPECT_NE(description.find("--after"), std::string::npos) << description;

    parsed = Parse({"--headless", "--press", "Footer/Bar/Ranks@0.5", "--press", "Lobby/PlayButton@2"});
    ASSERT_TRUE(parsed.Options) << parsed.Message;
    // The size is asserted before the elements are indexed. Presses keep the order of the command
    // line, and the text after "@" becomes the seconds.
    ASSERT_EQ(parsed.Options->Presses.size(), 2u);
    EXPECT_EQ(parsed.Options->Presses[0].Path, "Footer/Bar/Ranks");
    EXPECT_EQ(parsed.Options->Presses[0].Seconds, 0.5);
    EXPECT_EQ(parsed.Options->Presses[1].Path, "Lobby/PlayButton");
    EXPECT_EQ(parsed.Options->Presses[1].Seconds, 2.0);
}

TEST(ClientOptions, ScreenshotsOnTraceLinesTellTheMatchReplaysLines) {
    auto parsed = Parse({"--help"});
    const std::string& help = parsed.Message;
    const auto flag = help.find("\n  --screenshot-on");
    ASSERT_NE(flag, std::string::npos) << help;
    // If this is the last flag, the inner find returns npos; the length is then still larger than
    // what remains, and substr stops at the end of the text.
    const std::string description = help.substr(flag, help.find("\n  -", flag + 1) - flag);
    EXPECT_NE(description.find("replay start"), std::string::npos) << description;

    // The first value splits into trace "replay start", delay 3 and file "start.png". The second
    // has no "@", so its delay is 0, and it is cut at the first equals sign, which leaves
    // "a=b.png" as the file.
    parsed = Parse({"--screenshot-on", "replay start@3=start.png", "--screenshot-on", "replay end=a=b.png"});
    ASSERT_TRUE(parsed.Options) << parsed.Message;
    ASSERT_EQ(parsed.Options->TraceScreenshots.size(), 2u);
    EXPECT_EQ(parsed.Options->TraceScreenshots[0].Trace, "replay start");
    EXPECT_EQ(parsed.Options->TraceScreenshots[0].Seconds, 3.0);
    EXPECT_EQ(parsed.Options->TraceScreenshots[0].File, "start.png");
    EXPECT_EQ(parsed.Options->TraceScreenshots[1].Trace, "replay end");
    EXPECT_EQ(parsed.Options->TraceScreenshots[1].Seconds, 0.0);
    EXPECT_EQ(parsed.Options->TraceScreenshots[1].File, "a=b.png");
}
