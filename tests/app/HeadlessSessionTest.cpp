// The whole client run (ClientApp::Run, headless) against the reference server in the same process: the
// command line's scripted presses, and what the run does when the player quits in the middle of something.
// The server traces every request it answers, so these tests see exactly what reached it.

#include "app/client/ClientApp.h"
#include "app/client/SessionScript.h"
#include "engine/scene/Application.h"
#include "engine/scene/World.h"
#include "engine/support/Log.h"
#include "engine/support/Preferences.h"
#include "engine/ui/InputField.h"
#include "server/AccountStore.h"
#include "server/Database.h"
#include "tests/server/TestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace Quillmere::App::Testing {
namespace {

constexpr const char* HeaderAvatar = "Header/Bar/Avatar";
constexpr const char* EditButton = "Profile/ProfilePopup/Window/EditButton";
constexpr const char* UsernameField = "Profile/ProfilePopup/Window/Username";

// The name the server keeps for the device, read with the server's own account store.
std::string StoredServerUsername(const std::filesystem::path& database, const std::string& deviceId) {
    auto db = Server::Database::Open(database.string());
    if (!db)
        return {};
    Server::AccountStore accounts(*db);
    const std::optional<int> player = accounts.FindPlayerByDevice(deviceId);
    const std::optional<Server::Account> account = player ? accounts.Load(*player) : std::nullopt;
    return account ? account->Username : std::string();
}

class HeadlessSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        serverOptions = Server::Testing::LoopbackOptions(folder.Path() / "server");
        server = std::make_unique<Server::Testing::RunningServer>(serverOptions);
        ASSERT_TRUE(server->Started());

        options.Headless = true;
        options.DataDir = (folder.Path() / "client").string();
        options.Server = HostPort{"127.0.0.1", server->GamePort()};
        options.PingTargets = std::vector<std::string>{"127.0.0.1"};
        options.DeviceId = "headless-session";
        options.Trace = true;
        options.After = "screen MainMenu";
        // The bound of every run; each test ends its run long before.
        options.ExitAfterSeconds = 20;
    }

    void TearDown() override {
        if (sink)
            Log::RemoveSink(sink);
    }

    // Calls `onLine` on the client's main thread for each of its own debug lines (the server's lines come
    // from its threads and are traces).
    void OnClientDebugLine(std::function<void(std::string_view)> onLine) {
        sink = Log::AddSink([onLine = std::move(onLine)](Log::Level level, std::string_view text) {
            if (level == Log::Level::Debug)
                onLine(text);
        });
    }

    // The requests of the client's session, as the server traced them, once the server has seen the session
    // close (every frame the client wrote has been read by then).
    int RequestsReachingServer(std::string_view type) {
        const auto sessionClosed = [&] {
            for (const std::string& line : log.Lines())
                if (line.rfind("Session ", 0) == 0 && line.find(" closed: ") != std::string::npos)
                    return true;
            return false;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!sessionClosed() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(sessionClosed()) << "the server never saw the client's session close";
        int count = 0;
        for (const std::string& line : log.Lines(Log::Level::Trace))
            if (line.rfind("request ", 0) == 0 && line.find(std::string(" ") + std::string(type) + " from ") !=
                                                    std::string::npos)
                ++count;
        return count;
    }

    TestSupport::LogCapture log;
    Server::Testing::TemporaryDirectory folder;
    Server::ServerOptions serverOptions;
    std::unique_ptr<Server::Testing::RunningServer> server;
    ClientOptions options;
    int sink = 0;
};

TEST_F(HeadlessSessionTest, ScriptedPressesDriveTheHeadlessClient) {
    // The leaderboard page asks the server for the leaderboard when its footer button is pressed.
    options.Presses = {{"Footer/Bar/Ranks", 0.3}};
    OnClientDebugLine([](std::string_view line) {
        if (line.rfind("ServerConnection >>> Successfully got response of this request:GetLeaderboardsRequest", 0) ==
            0)
            Engine::Application::Quit(0);
    });

    EXPECT_EQ(ClientApp(options).Run(), 0);
    EXPECT_TRUE(log.Contains("script: pressed Footer/Bar/Ranks"));
    EXPECT_EQ(RequestsReachingServer("GetLeaderboardsRequest"), 1);
}

struct QuitCase {
    const char* name;
    // What the player typed into the focused field before quitting; none: the field still shows the name.
    const char* typed;
};
void PrintTo(const QuitCase& testCase, std::ostream* out) { *out << testCase.name; }

class QuitWhileEditing : public HeadlessSessionTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitWhileEditing, QuittingSendsNoRenameAndTheStoredNameStays) {
    options.Presses = {{HeaderAvatar, 0.3}, {EditButton, 0.6}};
    const char* typed = GetParam().typed;
    bool editing = false;
    OnClientDebugLine([&](std::string_view line) {
        if (line != std::string("script: pressed ") + EditButton)
            return;
        Engine::World* world = Engine::World::Current();
        Engine::Node* node = world ? SessionScript::FindByPathEnd(world->ScreenRoot(), UsernameField) : nullptr;
        auto* field = node ? node->GetComponent<Engine::InputField>() : nullptr;
        editing = field && field->IsFocused();
        if (field && typed)
            field->SetText(typed);
        // What closing the window does.
        Engine::Application::Quit(0);
    });

    EXPECT_EQ(ClientApp(options).Run(), 0);
    ASSERT_TRUE(editing) << "the username field was not focused when the player quit";
    EXPECT_EQ(RequestsReachingServer("ChangeUsernameRequest"), 0);
    EXPECT_FALSE(log.Mentions("Sending this request:ChangeUsernameRequest"));
    // An unchanged name is not even tried: the edit ends against the open, unchanged store.
    if (!typed) {
        EXPECT_FALSE(log.Mentions("ChangeUsernameRequest"));
    }

    server.reset();
    auto preferences = Engine::Preferences::Open(folder.Path() / "client" / Engine::Preferences::FileName);
    const std::string given = preferences->GetString("Username");
    EXPECT_FALSE(given.empty());
    EXPECT_EQ(StoredServerUsername(folder.Path() / "server" / "server.sqlite3", *options.DeviceId), given);
}

INSTANTIATE_TEST_SUITE_P(Field, QuitWhileEditing,
    ::testing::Values(QuitCase{"Unchanged", nullptr}, QuitCase{"NewNameTyped", "RenamedAtQuit"}),
    [](const ::testing::TestParamInfo<QuitCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace Quillmere::App::Testing
