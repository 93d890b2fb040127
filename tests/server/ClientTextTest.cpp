// Client texts: what counts as UTF-8, every text of a request record checked, and the log-safe form; then the
// same on the wire: a forged log line stays one escaped line, a request with a broken text is refused.

#include "tests/server/TestClient.h"
#include "tests/server/TestSupport.h"
#include "tests/support/LogCapture.h"

#include "engine/support/Log.h"
#include "messages/Records.h"
#include "server/ClientText.h"

#include <httplib.h>

#include <gtest/gtest.h>


namespace Quillmere::Server::Testing {
namespace {

namespace M = Models;

// One text with two separate expectations: whether it is valid UTF-8, and how it looks in the log.
// Valid text may still need escaping, as the control characters show.
struct TextCase {
    const char* Name;
    // A std::string since one case contains a zero byte, which would end a C string early.
    std::string Text;
    bool Utf8;
    std::string ForLog;
};

class ClientTextCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(ClientTextCases, TellsUtf8AndEscapesForTheLog) {
    EXPECT_EQ(ClientText::IsValidUtf8(GetParam().Text), GetParam().Utf8);
    EXPECT_EQ(ClientText::EscapeForLog(GetParam().Text), GetParam().ForLog);
}

// Readable text, Persian included, passes through unchanged. Controls are escaped even in valid
// text, and the next-line control appears as its code point 85 instead of its two bytes. Bytes
// that break UTF-8 are escaped one by one. The explicit length of 6 keeps the zero byte and what
// follows it. The last three rows have well-shaped sequences that UTF-8 forbids: a character
// spelled longer than needed, a surrogate, and a value just above the highest code point, 10FFFF.
INSTANTIATE_TEST_SUITE_P(
    Texts, ClientTextCases,
    ::testing::Values(TextCase{"Plain", "device-7", true, "device-7"},
                      TextCase{"Persian", "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85", true, "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85"},
                      TextCase{"NewlineAndReturn", "a\nb\rc\td", true, "a\\nb\\rc\\td"},
                      TextCase{"OtherControls", std::string("a\0b\x1b" "c\x7f", 6), true, "a\\x00b\\x1bc\\x7f"},
                      TextCase{"NextLineControl", "a\xc2\x85z", true, "a\\x85z"},
                      TextCase{"StrayContinuation", "a\x80z", false, "a\\x80z"},
                      TextCase{"CutSequence", "ab\xc3", false, "ab\\xc3"},
                      TextCase{"Overlong", "\xc0\xaf", false, "\\xc0\\xaf"},
                      TextCase{"Surrogate", "\xed\xa0\x80", false, "\\xed\\xa0\\x80"},
                      TextCase{"BeyondUnicode", "\xf4\x90\x80\x80", false, "\\xf4\\x90\\x80\\x80"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

TEST(ClientTextTest, EveryTextOfARecordIsChecked) {
    M::AuthenticateRequest request;
    request.DeviceID = "fine";
    request.DeviceOS = "Android 14";
    EXPECT_TRUE(ClientText::AllValidUtf8(request));
    // The byte ff cannot occur in UTF-8. Breaking one optional field is enough to turn the answer
    // for the whole record.
    request.Country = "I\xffR";
    EXPECT_FALSE(ClientText::AllValidUtf8(request));
}

// Runs a real server for each test, on loopback with its own folder and with the web side switched
// on, and captures what it logs.
class ClientTextServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServerOptions options = LoopbackOptions(folder.Path());
        options.HttpEnabled = true;
        server = std::make_unique<RunningServer>(options);
        // A fatal failure here keeps the test body from running against a server that did not
        // start.
        ASSERT_TRUE(server->Started());
    }

    TemporaryDirectory folder;
    TestSupport::LogCapture log;
    // Declared last so that it is destroyed first: the server stops while its folder and the log
    // capture still exist.
    std::unique_ptr<RunningServer> server;
};

TEST_F(ClientTextServerTest, AForgedLogLineStaysOneEscapedLine) {
    TestClient client;
    ASSERT_TRUE(client.Connect(server->GamePort()));
    M::AuthenticateRequest request;
    // Holds a real line break. Logged as it is, the rest would stand as a line of its own that
    // looks like a genuine login message.
    request.DeviceID = "evil\n[debug] Player 1 authenticated from 6.6.6.6:1";
    auto reply = client.Call<M::AuthenticateResponse>(request);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->RequestValidityState, M::RequestValidityState::Valid) << "device ids are opaque";
    httplib::Client http("127.0.0.1", server->HttpPort());
    // The same attempt through a web address: %0D%0A decodes to a return and a newline, followed
    // by text shaped like a log entry.
    ASSERT_TRUE(http.Get("/AppServer/Quillmere/index.php?version=1&lang=fa%0D%0A%5Bdebug%5D%20forged"));

    // These flags prove that both texts were logged at all. Without them the loop would also pass
    // if the server had written nothing about them.
    bool deviceLine = false;
    bool listLine = false;
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
        EXPECT_FALSE(line.starts_with("[debug] Player 1")) << line;
        deviceLine = deviceLine || line.find("evil\\n[debug] Player 1 authenticated") != std::string::npos;
        listLine = listLine || line.find("lang=fa\\r\\n[debug] forged") != std::string::npos;
    }
    EXPECT_TRUE(deviceLine && listLine);
}

TEST_F(ClientTextServerTest, ARequestWithATextThatIsNotUtf8IsRefusedAndChangesNothing) {
    TestClient client;
    ASSERT_TRUE(client.Connect(server->GamePort()));
    M::AuthenticateRequest broken;
    broken.DeviceID = "new-device";
    // The device id itself is fine and only the name is broken, so the refusal has to come from
    // checking the other texts too.
    broken.DeviceName = "Pixel \xff";
    auto refused = client.Call<M::AuthenticateResponse>(broken);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->RequestValidityState, M::RequestValidityState::Invalid);
    // Reconnecting looks for an existing account without making one, so an error here means the
    // refused request left nothing behind.
    M::ReconnectRequest reconnect;
    reconnect.DeviceID = "new-device";
    EXPECT_EQ(client.Call<M::ReconnectResponse>(reconnect)->Result, M::ReconnectResponseResult::Error)
        << "no account was made for it";

    M::AuthenticateRequest fine;
    fine.DeviceID = "new-device";
    // The same id with clean texts now succeeds. It also signs this connection in, so the requests
    // below act for a known player.
    auto player = client.Call<M::AuthenticateResponse>(fine);
    ASSERT_TRUE(player && player->PlayerData);
    M::ChangeUsernameRequest rename;
    rename.NewUsername = "Name\xc3";
    EXPECT_EQ(client.Call<M::ChangeUsernameResponse>(rename)->RequestValidityState, M::RequestValidityState::Invalid);
    M::LoginWithGoogleRequest google;
    // The byte e9 announces a three-byte character, but a plain "y" follows it, so the text is
    // broken in the middle and not just cut off at the end.
    google.Email = "pla\xe9yer@example.com";
    EXPECT_EQ(client.Call<M::LoginWithGoogleResponse>(google)->RequestValidityState, M::RequestValidityState::Invalid);
    // Authenticating again fetches the account as stored: the name is unchanged and no address was
    // linked by the two refused requests.
    auto again = client.Call<M::AuthenticateResponse>(fine);
    ASSERT_TRUE(again && again->PlayerData);
    EXPECT_EQ(again->PlayerData->Username, player->PlayerData->Username);
    EXPECT_FALSE(again->PlayerData->Email);
}

} // namespace
} // namespace Quillmere::Server::Testing
