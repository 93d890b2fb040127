/*
 * Covers the path from an address or intent to a handler program. AddressPolicy decides on scheme
 * and shape, SystemUrlOpener starts the handler found on PATH, and RecordingUrlOpener applies the
 * check but keeps the accepted requests in lists. To observe a real start, FakeHandler puts a
 * script first on PATH, and that script writes down the arguments it was given. The handler runs
 * as a separate process, so tests must wait for its file and not expect it when OpenUrl returns.
 * The last tests cover the program search and the collecting of ended children.
 */
#include "platform/open/AddressPolicy.h"
#include "platform/open/ProcessLauncher.h"
#include "platform/open/RecordingUrlOpener.h"
#include "platform/open/SystemUrlOpener.h"

#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

namespace Quillmere::Platform {
namespace {

using TestSupport::TemporaryDirectory;

struct PolicyCase {
    const char* Address;
    bool Allowed;
    // Compared only for refused addresses; in the allowed rows the value is a filler.
    OpenError Error;
};

class AddressPolicyTest : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(AddressPolicyTest, ChecksSchemeAndShape) {
    const PolicyCase& c = GetParam();
    const auto result = AddressPolicy().Check(c.Address);
    EXPECT_EQ(result.HasValue(), c.Allowed) << c.Address;
    // The second condition avoids asking a successful result for its error when the expectation
    // above has already failed.
    if (!c.Allowed && !result) {
        EXPECT_EQ(result.Error(), c.Error) << c.Address;
    }
}

// The scheme is compared without regard to case, so "HTTP" passes. Text with no scheme, such as
// "--help" or a bare path, is InvalidAddress, while a well-formed address with a scheme that is
// not permitted is SchemeNotAllowed. A line break makes even an https address invalid.
INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressPolicyTest,
    ::testing::Values(PolicyCase{"https://play.example/store/apps/details?id=a.b", true, OpenError::InvalidAddress},
                      PolicyCase{"HTTP://host/", true, OpenError::InvalidAddress},
                      PolicyCase{"mailto:support@example.com?subject=a%20b&body=c", true, OpenError::InvalidAddress},
                      PolicyCase{"bazaar://details?id=a.b", true, OpenError::InvalidAddress},
                      PolicyCase{"myket://comment?id=a.b", true, OpenError::InvalidAddress},
                      PolicyCase{"file:///etc/passwd", false, OpenError::SchemeNotAllowed},
                      PolicyCase{"javascript:alert(1)", false, OpenError::SchemeNotAllowed},
                      PolicyCase{"--help", false, OpenError::InvalidAddress},
                      PolicyCase{"/usr/bin/xterm", false, OpenError::InvalidAddress},
                      PolicyCase{"no scheme here", false, OpenError::InvalidAddress},
                      PolicyCase{"https://host/\npath", false, OpenError::InvalidAddress},
                      PolicyCase{"", false, OpenError::InvalidAddress}));

// A stand-in for xdg-open on a private PATH: it writes its arguments, one per line, to a file.
class FakeHandler {
public:
    // The old PATH is saved before it is replaced. The private directory goes first, and /usr/bin
    // and /bin stay on the list because the script itself needs mv.
    FakeHandler() : oldPath(std::getenv("PATH") ? std::getenv("PATH") : "") {
        const auto script = directory.Path() / "quillmere-test-open";
        // The script writes to a ".part" file and then renames it, so once Output() exists it is
        // complete and a waiting test cannot read half of it. The stream is a temporary that
        // closes at the end of this statement, before the script can be run.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << Output().string()
                              << ".part\"\nmv \"" << Output().string() << ".part\" \"" << Output().string() << "\"\n";
        // A file made by ofstream has no execute permission, and the script could not be started
        // without it.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        ::setenv("PATH", (directory.Path().string() + ":/usr/bin:/bin").c_str(), 1);
    }
    ~FakeHandler() { ::setenv("PATH", oldPath.c_str(), 1); }

    std::filesystem::path Output() const { return directory.Path() / "arguments"; }

    // Polls up to 2000 times with 2 ms between, so for about 4 s at least. If the file never
    // appears, the stream fails to open and an empty list comes back, which makes the caller's
    // comparison fail instead of hanging.
    std::vector<std::string> WaitForArguments() const {
        for (int i = 0; i < 2000 && !std::filesystem::exists(Output()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::ifstream in(Output());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

private:
    TemporaryDirectory directory;
    std::string oldPath;
};

TEST(SystemUrlOpenerTest, AddressReachesTheHandlerAsOneArgumentUntouchedByAShell) {
    FakeHandler handler;
    SystemUrlOpener opener(AddressPolicy(), "quillmere-test-open");
    // Blanks, quotes, "$(...)", ";" and "|" all mean something to a shell. If one parsed this
    // text, the address would be split or changed, and the touch command could create the file
    // checked for below.
    const std::string address = "https://host/?q=$(touch /tmp/quillmere-pwned)&a=b;c|d `id` 'x'";
    ASSERT_TRUE(opener.OpenUrl(address));
    // Waiting here also matters for the next check, since it is made only after the handler has
    // written its arguments.
    EXPECT_EQ(handler.WaitForArguments(), std::vector<std::string>{address});
    EXPECT_FALSE(std::filesystem::exists("/tmp/quillmere-pwned"));
}

TEST(SystemUrlOpenerTest, IntentOpensItsAddress) {
    FakeHandler handler;
    SystemUrlOpener opener(AddressPolicy(), "quillmere-test-open");
    ASSERT_TRUE(opener.StartActivity({EditAction, "bazaar://details?id=com.example.game", "com.example.store"}));
    // Only the data address reaches the handler; the action and the package are not passed as
    // arguments.
    EXPECT_EQ(handler.WaitForArguments(), std::vector<std::string>{"bazaar://details?id=com.example.game"});
}

TEST(SystemUrlOpenerTest, RefusedAddressStartsNothingAndMissingHandlerIsReported) {
    FakeHandler handler;
    SystemUrlOpener opener(AddressPolicy(), "quillmere-test-open");
    EXPECT_EQ(opener.OpenUrl("file:///etc/passwd").Error(), OpenError::SchemeNotAllowed);
    EXPECT_EQ(SystemUrlOpener(AddressPolicy(), "quillmere-no-such-handler").OpenUrl("https://host/").Error(),
              OpenError::NoHandler);
    // A handler started by mistake would need a moment to write its file, so checking at once
    // could miss it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(std::filesystem::exists(handler.Output()));
}

struct IntentCase {
    const char* Action;
    const char* Data;
    const char* Package;
    bool Allowed;
    OpenError Error;
};

class IntentPolicyTest : public ::testing::TestWithParam<IntentCase> {};

TEST_P(IntentPolicyTest, IntentNeedsAKnownActionAWellFormedPackageAndAnAllowedAddress) {
    const IntentCase& c = GetParam();
    RecordingUrlOpener opener;
    const auto result = opener.StartActivity({c.Action, c.Data, c.Package});
    // This is an ASSERT because the code below reads the error, which exists only if the intent
    // was refused.
    ASSERT_EQ(result.HasValue(), c.Allowed) << c.Action << " " << c.Data << " " << c.Package;
    if (!c.Allowed) {
        EXPECT_EQ(result.Error(), c.Error) << OpenErrorName(result.Error());
        // A refused intent must leave neither list changed, so the check has to come before any
        // recording.
        EXPECT_TRUE(opener.OpenedUrls().empty());
        EXPECT_TRUE(opener.StartedIntents().empty());
    }
}

// A package needs at least two parts joined by dots, none of them empty or starting with a digit;
// underscores and later digits are fine, as in "com.android_vending2". With a known action and a
// good package, the address policy gives the error: "file" is a scheme not allowed, while
// "-bazaar" is no valid scheme at all. The empty error in the allowed rows is not read.
INSTANTIATE_TEST_SUITE_P(
    Intents, IntentPolicyTest,
    ::testing::Values(IntentCase{ViewAction, "bazaar://details?id=a.b", "com.farsitel.bazaar", true, {}},
                      IntentCase{EditAction, "myket://comment?id=a.b", "ir.mservices.market", true, {}},
                      IntentCase{ViewAction, "market://details?id=a.b", "com.android_vending2", true, {}},
                      IntentCase{"android.intent.action.CALL", "https://host/", "com.store", false,
                                 OpenError::InvalidIntent},
                      IntentCase{ViewAction, "https://host/", "", false, OpenError::InvalidIntent},
                      IntentCase{ViewAction, "https://host/", "store", false, OpenError::InvalidIntent},
                      IntentCase{ViewAction, "https://host/", "com..store", false, OpenError::InvalidIntent},
                      IntentCase{ViewAction, "https://host/", ".com.store", false, OpenError::InvalidIntent},
                      IntentCase{ViewAction, "https://host/", "com.store.", false, OpenError::InvalidIntent},
                      IntentCase{ViewAction, "https://host/", "com.1store", false, OpenError::InvalidIntent},
                      IntentCase{ViewAction, "https://host/", "com.store/.Evil", false, OpenError::InvalidIntent},
                      IntentCase{ViewAction, "https://host/", "com.store --user 0", false, OpenError::InvalidIntent},
                      IntentCase{ViewAction, "file:///etc/passwd", "com.store", false, OpenError::SchemeNotAllowed},
                      IntentCase{ViewAction, "-bazaar://x", "com.store", false, OpenError::InvalidAddress}));

TEST(AddressPrintingTest, RefusedAddressIsLoggedOnOneLine) {
    // Each control character becomes one "?": the line feed, the carriage return and 0x7F give
    // three in all. Bytes above 0x7F are kept, so the UTF-8 letter in the next check survives.
    EXPECT_EQ(AddressPolicy::Printable("https://a/\n[debug] forged\r\x7f"), "https://a/?[debug] forged??");
    EXPECT_EQ(AddressPolicy::Printable("https://host/\xd8\xa8"), "https://host/\xd8\xa8");
}

TEST(RecordingUrlOpenerTest, RecordsWhatPassesTheCheck) {
    RecordingUrlOpener opener;
    EXPECT_TRUE(opener.OpenUrl("https://host/faq.html"));
    EXPECT_FALSE(opener.OpenUrl("file:///etc/passwd"));
    EXPECT_TRUE(opener.StartActivity({ViewAction, "bazaar://details?id=a.b", "com.store"}));
    // An accepted intent adds its address to the same list as OpenUrl, in call order, while the
    // refused file address is absent.
    EXPECT_EQ(opener.OpenedUrls(), (std::vector<std::string>{"https://host/faq.html", "bazaar://details?id=a.b"}));
    ASSERT_EQ(opener.StartedIntents().size(), 1u);
    EXPECT_EQ(opener.StartedIntents()[0].Package, "com.store");
}

TEST(ProcessLauncherTest, FindsProgramsOnlyByBareName) {
    EXPECT_TRUE(ProcessLauncher::FindOnPath("sh"));
    EXPECT_FALSE(ProcessLauncher::FindOnPath("quillmere-surely-not-installed"));
    // A name with a slash is a path and not a bare name, so it finds nothing, and neither does the
    // empty name.
    EXPECT_FALSE(ProcessLauncher::FindOnPath("../sh"));
    EXPECT_FALSE(ProcessLauncher::FindOnPath(""));
}

TEST(ProcessLauncherTest, EndedChildrenAreCollected) {
    const auto shell = ProcessLauncher::FindOnPath("true");
    ASSERT_TRUE(shell);
    ASSERT_TRUE(ProcessLauncher::Start({*shell}));
    // Starting at 1 makes the loop run at least once. The test takes the result of CollectEnded as
    // the number of children still running, and gives up after 2000 tries 1 ms apart.
    int running = 1;
    for (int i = 0; i < 2000 && running > 0; ++i) {
        running = ProcessLauncher::CollectEnded();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(running, 0);
}

} // namespace
} // namespace Quillmere::Platform
