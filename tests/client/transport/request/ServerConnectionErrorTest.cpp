// The request layer's handling of an error answer. The wire carries no error record on its own, so these
// cases hand the answer to the proxy's reply callback directly, as the peer's reading thread would.

#include "tests/client/transport/request/RequestLayerFixture.h"

#include <vector>

namespace Olvenar::ClientSDK::Testing {
namespace {

using Quillmere::Networking::RawReplyCallback;

// Keeps the reply callbacks of the requests it is asked to send instead of writing them to a socket.
class ScriptedConnection : public ServerConnection {
public:
    ScriptedConnection() : ServerConnection("127.0.0.1", 9, Quillmere::Account::DialogRequestFeedback::Shared()) {}

    std::vector<RawReplyCallback> Pending;

protected:
    void SendRequestMessage(std::shared_ptr<const Models::Message>, RawReplyCallback reply) override {
        Pending.push_back(std::move(reply));
    }
};

std::shared_ptr<Models::ErrorMessage> Refusal(std::string text) {
    auto error = std::make_shared<Models::ErrorMessage>();
    error->Message = std::move(text);
    return error;
}

struct ErrorCase {
    const char* Screen;
    bool Reported; // logged, server-error dialog, OnFailed
};

TEST_F(RequestLayerTest, AnErrorAnswerIsReportedOutsideTheMatchAndAlwaysForgetsTheRequest) {
    const ErrorCase cases[] = {
        {"MainMenu", true},
        {"Loading", true},
        {"Game", false},
    };
    for (const ErrorCase& test : cases) {
        SCOPED_TRACE(test.Screen);
        screen = test.Screen;
        // The match screen would ping first; the request itself goes out at once everywhere else.
        ServerConnection::ActiveScreenName = [] { return std::string("MainMenu"); };
        ScriptedConnection connection;
        int failures = 0;
        bool resulted = false;
        connection.Send(
            FindMatch(1), [&](std::shared_ptr<Models::FindMatchResponse>) { resulted = true; }, [&] { ++failures; });
        ServerConnection::ActiveScreenName = [this] { return screen; };
        ASSERT_EQ(connection.Pending.size(), 1u);
        const std::size_t errorsBefore = ServerErrorsShown();
        const std::string line = "ServerConnection >>> Error occurred on this request:FindMatchRequest no coins";
        const int linesBefore = LinesAt(Quillmere::Log::Level::Error, line);

        EXPECT_FALSE(connection.Pending.front()(Refusal("no coins"), nullptr));
        connection.Update();

        EXPECT_EQ(failures, test.Reported ? 1 : 0);
        EXPECT_EQ(ServerErrorsShown() - errorsBefore, test.Reported ? 1u : 0u);
        EXPECT_EQ(LinesAt(Quillmere::Log::Level::Error, line) - linesBefore, test.Reported ? 1 : 0);
        EXPECT_FALSE(resulted);
        EXPECT_TRUE(ServerConnection::UnFinishedRequests().empty());
    }
}

TEST_F(RequestLayerTest, AnErrorAnswerLeavesTheLoadingIndicatorToTheDialog) {
    screen = "Game";
    dialog->EnableLoadingUI();
    ServerConnection::ActiveScreenName = [] { return std::string("MainMenu"); };
    ScriptedConnection connection;
    connection.Send(FindMatch(1));
    ServerConnection::ActiveScreenName = [this] { return screen; };
    ASSERT_EQ(connection.Pending.size(), 1u);

    connection.Pending.front()(Refusal("gone"), nullptr);
    connection.Update();
    // On the match screen nothing is shown, so nothing hides the indicator either.
    EXPECT_TRUE(LoadingShown());
    EXPECT_TRUE(ServerConnection::UnFinishedRequests().empty());
}

TEST_F(RequestLayerTest, AnErrorAnswerWithoutFailureCallbackOrTextIsStillReported) {
    ScriptedConnection connection;
    connection.Send(FindMatch(1));
    ASSERT_EQ(connection.Pending.size(), 1u);
    connection.Pending.front()(std::make_shared<Models::ErrorMessage>(), nullptr);
    connection.Update();
    EXPECT_TRUE(log.Contains("ServerConnection >>> Error occurred on this request:FindMatchRequest "));
    EXPECT_EQ(ServerErrorsShown(), 1u);
}

} // namespace
} // namespace Olvenar::ClientSDK::Testing
