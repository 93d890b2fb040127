// A session of the composed client against the reference server on loopback: a new account renames itself,
// changes its avatar and finds itself under the new name on the leaderboard, and a fresh authentication
// brings both changes back from the server.

#include "tests/support/StepUntil.h"
#include "tests/client/ProcessState.h"
#include "tests/client/account/auth/AccountTestKit.h"

#include "client/account/connection/ClientSettings.h"
#include "client/account/connection/LoadingFlow.h"
#include "client/account/startup/MainMenuStartupRequestsManager.h"
#include "client/menu/leaderboard/PlayerLeaderboardItem.h"
#include "client/menu/leaderboard/PlayerLeaderboardManager.h"
#include "client/menu/profile/ProfileLayout.h"
#include "client/menu/shell/MenuHeaderLayout.h"
#include "client/screens/PersistentRootLayout.h"
#include "client/screens/loading/LoadingScreenLayout.h"
#include "client/screens/mainmenu/MainMenuLayout.h"
#include "engine/scene/Screens.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "server/ServerOptions.h"
#include "server/ServerRunner.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace Quillmere::Screens::Testing {
namespace {

using Account::Testing::AccountEnvironment;

// Runs a real server inside the test process, on its own data folder, and takes the client through
// one session against it. SetUp starts the server first, because the client's settings need the
// port it was given. The test then works through the visible controls by node path and waits for
// the stored preferences or a label to show that the server's answer has arrived. Both entries
// into the menu talk to the same running server, so what the second one brings back is what the
// first session left there.
class ProfileOverLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("quillmere-profile-session-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        // Accepts a folder that already exists, so a leftover of the same name doesn't stop the
        // test.
        std::filesystem::create_directories(folder);
        Server::ServerOptions options;
        // Port 0 lets the system choose a free port, which is read back through GamePort once the
        // server has started.
        options.Port = 0;
        options.HttpEnabled = false;
        options.DataDir = folder.string();
        // The second authentication asks the same running server, so the data never has to survive
        // a restart.
        options.DurableCommits = false;
        server = std::make_unique<Server::ServerRunner>(options);
        // A failure here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_TRUE(server->Start());
        server->RunInBackground();

        Networking::RequestSender::Use(nullptr); // the real path: server manager, request layer, transport
        for (const auto& address : Account::ClientSettings::DefaultPingTargets())
            env.pinger.SetResult(address, 5);
        env.pinger.SetResult("127.0.0.1", 5);
        Account::ClientSettings settings;
        settings.ConnectToLocalServer = true;
        settings.LocalServerIP = "127.0.0.1";
        settings.LocalServerPort = server->GamePort();
        Account::ClientSettings::Use(settings);
        // The persistent root has to be in place before the first screen is loaded, as the screens
        // rely on its services.
        PersistentRootLayout::Build(world.GetWorld(), Models::Market::CafeBazaar);
        LoadingScreenLayout::Register();
        MainMenuLayout::Register();
    }
    void TearDown() override {
        // The pointer is still null when SetUp fails before creating the server. Stopping comes
        // before the folder is removed, so the server no longer writes into it.
        if (server)
            server->Stop();
        // With an error code the removal doesn't throw, so a file that can't be deleted leaves a
        // folder behind but fails no test.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Steps frames, about a millisecond of real time apart, until `done` holds (bounded: about 15 seconds).
    bool RunUntil(const std::function<bool()>& done) { return TestSupport::StepUntil(env.dispatcher, world, done, 15000); }
    // Also works when the menu is already open: the active screen may still be "MainMenu" from the
    // last visit, but success needs the start-up requests to be seen running and then finished
    // within this call.
    bool EnterTheMenu() {
        bool started = false;
        Engine::Screens::Load("Loading");
        return RunUntil([&started] {
            const bool running = Account::MainMenuStartupRequestsManager::StartupRequestsAreRunning;
            if (Engine::Screens::ActiveName() == "MainMenu" && started && !running)
                return true;
            // Noted after the check, so the poll that first sees the requests running can't be the
            // one that reports success.
            started = started || running;
            return false;
        });
    }
    Engine::Node* Find(const std::string& path) {
        Engine::Node* node = world.Root().Find(path);
        // Records a failure with the path but doesn't end the test. Inside a RunUntil condition
        // each poll that misses the node adds another failure, so use it there only for nodes that
        // already exist.
        EXPECT_NE(node, nullptr) << path;
        return node;
    }
    // A missing node, a node without a button and a refused press all give false, so one
    // ASSERT_TRUE covers the three.
    bool Click(const std::string& path) {
        Engine::Node* node = Find(path);
        auto* button = node ? node->GetComponent<Engine::Button>() : nullptr;
        return button && button->Click();
    }
    static std::string Popups(const std::string& path) { return std::string(MainMenuLayout::PopupsName) + "/" + path; }

    std::filesystem::path folder;
    // Declared before the environment and the world, so the server object outlives the client that
    // talks to it.
    std::unique_ptr<Server::ServerRunner> server;
    TestSupport::ProcessStateReset processState;
    AccountEnvironment env;
    Engine::Testing::HeadlessWorld world;
};

TEST_F(ProfileOverLoopbackTest, ANewNameAndAvatarAreKeptByTheServer) {
    ASSERT_TRUE(EnterTheMenu());
    Engine::Preferences& prefs = Engine::Preferences::Shared();
    // The name stored by the first authentication. It is kept to put the old state back later on.
    const std::string firstName = prefs.GetString("Username");
    ASSERT_FALSE(firstName.empty());

    // Through the header's avatar into the profile: the statistics arrive, then the rename.
    ASSERT_TRUE(Click(std::string(MainMenuLayout::CanvasName) + "/" + Menu::MenuHeaderLayout::AvatarName));
    const std::string games = Popups(Menu::ProfileLayout::StatsName) + "/Games/Value";
    // A new account has played no games. The label is polled because the statistics come from the
    // server.
    ASSERT_TRUE(RunUntil([&] { return Find(games)->GetComponent<Engine::TextLabel>()->Text() == "0"; }));
    // The spaces around the name are deliberate: "  Rowan Ash " must end up stored as "Rowan Ash".
    Find(Popups(Menu::ProfileLayout::UsernameName))->GetComponent<Engine::InputField>()->SetText("  Rowan Ash ");
    ASSERT_TRUE(Click(Popups(Menu::ProfileLayout::SaveButtonName)));
    ASSERT_TRUE(RunUntil([&] { return prefs.GetString("Username") == "Rowan Ash"; }));

    // The picker: avatar 3, saved.
    ASSERT_TRUE(Click(Popups(Menu::ProfileLayout::AvatarButtonName)));
    // No frames are stepped between these presses, so the grid must be filled as soon as the
    // picker opens.
    ASSERT_TRUE(Click(Popups(Menu::ProfileLayout::GridName) + "/Avatar 3"));
    ASSERT_TRUE(Click(Popups(Menu::ProfileLayout::PickerSaveButtonName)));
    ASSERT_TRUE(RunUntil([&] { return prefs.GetInt("PlayerAvatar") == 3; }));

    // The leaderboard lists the player under the new name.
    ASSERT_TRUE(Click(std::string(MainMenuLayout::CanvasName) + "/Footer/Bar/Ranks"));
    ASSERT_TRUE(RunUntil([] {
        // Hidden rows are skipped, so a name held by a row that isn't on show can't end the wait.
        for (Menu::PlayerLeaderboardItem* row : Menu::PlayerLeaderboardManager::Instance()->Items())
            if (row->IsShown() && row->GetViews().NameLabel->Text() == "Rowan Ash")
                return true;
        return false;
    }));

    // A fresh authentication stores the profile the server holds.
    prefs.SetString("Username", firstName);
    prefs.SetInt("PlayerAvatar", 0);
    ASSERT_TRUE(EnterTheMenu());
    EXPECT_EQ(prefs.GetString("Username"), "Rowan Ash");
    EXPECT_EQ(prefs.GetInt("PlayerAvatar"), 3);
}

} // namespace
} // namespace Quillmere::Screens::Testing
