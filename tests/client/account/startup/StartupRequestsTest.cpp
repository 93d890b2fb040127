// The main menu's startup queue: its log lines, the order and limits of its jobs, the hand-over of the
// player data, and the loading indicator.

#include "tests/client/account/auth/AccountTestKit.h"

#include "client/account/startup/IBoosterCollection.h"
#include "client/account/startup/IMenuHeader.h"
#include "client/account/startup/IProgressionRoad.h"
#include "client/account/startup/IWheelOfFortuneSection.h"
#include "client/account/startup/MainMenuStartupRequestsManager.h"
#include "client/services/popups/DialogPopupManager.h"
#include "client/ui/DialogPopupLayout.h"
#include "engine/scene/Node.h"
#include "engine/scene/Screens.h"
#include "engine/testing/HeadlessWorld.h"

namespace Quillmere::Account::Testing {
namespace {

// Stands in for the menu's header, booster collection, wheel section and progression road.
class RecordingMenu : public Engine::Component,
                      public IMenuHeader,
                      public IBoosterCollection,
                      public IWheelOfFortuneSection,
                      public IProgressionRoad {
public:
    // Each override adds one line of text with the values it was given, so a test can compare both
    // the arguments and the order across all four interfaces.
    void UpdateResourcesInHeader(int finalCoin, int finalTrophy) override {
        calls.push_back("header " + std::to_string(finalCoin) + " " + std::to_string(finalTrophy));
    }
    void Initialize(const Models::PlayerBoostersData& data) override {
        calls.push_back("boosters " + std::to_string(data.RemainedAdCountForToday));
    }
    void SetWheelOfFortuneConfig(const Models::PlayerWheelOfFortuneConfig& config) override {
        // A config without a next spin time is noted as "wheel " with nothing after it.
        calls.push_back("wheel " + config.NextSpinDateTimeString.value_or(""));
    }
    void InitializeTimer() override { calls.push_back("wheel timer"); }
    // Overloads the booster Initialize by parameter type and notes only how many rewards arrived.
    void Initialize(const std::vector<Models::PlayerProgressionReward>& rewards) override {
        calls.push_back("road " + std::to_string(rewards.size()));
    }

    // One list for all the interfaces, in call order; separate lists would lose the order between
    // them.
    std::vector<std::string> calls;
};

// Each part has its own recognisable value, so it can be traced into the menu's calls: 1500 coins
// and 320 trophies give "header 1500 320", and two empty rewards give "road 2".
Models::GetPlayerDataResponse PlayerDataReply() {
    Models::PlayerData data;
    data.Coin = 1500;
    data.Trophy = 320;
    data.PlayerBoostersData = Models::PlayerBoostersData{};
    data.PlayerBoostersData->RemainedAdCountForToday = 3;
    data.WheelOfFortuneConfig = Models::PlayerWheelOfFortuneConfig{{}, "2030,1,1,13,0,0"};
    data.PlayerProgressionRewards = std::vector<Models::PlayerProgressionReward>(2);
    Models::GetPlayerDataResponse reply;
    reply.PlayerData = data;
    return reply;
}

// Makes names for additional entries by number: Extra(0) is 10 and Extra(5) is 15. The tests
// compare these numbers in the started list, and the queue's log shows 15 as a plain number.
RequestNames Extra(int index) { return static_cast<RequestNames>(10 + index); }

// Sets up the dialog, the recording menu and the startup manager in one world. Tests put their
// additional entries in before the first StepFrame, which gets the queue going, then answer
// requests through the environment's sender and report jobs done by hand.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The flag is static, so a test that ends with the startup unfinished would otherwise hand
        // a true value to the next one.
        MainMenuStartupRequestsManager::StartupRequestsAreRunning = false;
        dialog = Ui::DialogPopupLayout::Build(&world.Root());
        menu = world.Root().CreateChild("Menu")->AddComponent<RecordingMenu>();
        manager = world.Root().CreateChild("Startup")->AddComponent<MainMenuStartupRequestsManager>();
    }

    // An entry whose job only notes that it started.
    void AddJob(RequestNames name, RequestType type) {
        // The job never reports by itself. It stays in flight until the test calls OnRequestIsDone
        // with its name, which gives the test control over when places become free.
        manager->AddRequest(ServerRequest{name, type, StartupJob([this, name] { started.push_back(static_cast<int>(name)); })});
    }

    // Keeps only the debug lines that begin with the report text or with dashes; rfind with
    // position 0 is a prefix test. The dashes cover the started, numbered and finished lines.
    std::vector<std::string> QueueLines() const {
        std::vector<std::string> found;
        for (const std::string& line : env.Lines(Log::Level::Debug))
            if (line.rfind("Main menu last done request:", 0) == 0 || line.rfind("---", 0) == 0)
                found.push_back(line);
        return found;
    }
    bool Running() const { return MainMenuStartupRequestsManager::StartupRequestsAreRunning; }

    // Declared before the world, so the log and the sender are still there while the components
    // are being destroyed.
    AccountEnvironment env;
    Engine::Testing::HeadlessWorld world;
    Services::DialogPopupManager* dialog = nullptr;
    RecordingMenu* menu = nullptr;
    MainMenuStartupRequestsManager* manager = nullptr;
    std::vector<int> started;
};

// Follows a queue with nothing added: the player data and the finishing entry.
TEST_F(StartupTest, BuiltQueueLogsTwoReportsAndTheFinishedLine) {
    world.StepFrame();
    EXPECT_TRUE(Running());
    EXPECT_TRUE(dialog->IsLoadingShown());
    ASSERT_EQ(env.sender.TypeNames(), std::vector<std::string>{"GetPlayerDataRequest"});

    env.sender.Answer(0, PlayerDataReply());
    EXPECT_TRUE(Running()) << "the finishing job ends on a later frame";
    world.StepFrames(2);

    // The remaining count falls from 2 to 1 as the player data reports. The finishing entry writes
    // the closing line instead of a report of its own, and the lists keep their trailing comma and
    // space.
    EXPECT_EQ(QueueLines(), (std::vector<std::string>{
        "---------------------> Started MainMenu startup requests <---------------------",
        "Main menu last done request:Start | Remained Requests Count:2 | Remained Requests:GetPlayerData, Finish, ",
        "------------------------- 1 -------------------------",
        "Main menu last done request:GetPlayerData | Remained Requests Count:1 | Remained Requests:Finish, ",
        "---------------------> Finished Main menu startup requests <---------------------",
    }));
    EXPECT_FALSE(Running());
    EXPECT_FALSE(dialog->IsLoadingShown());
}

// No frame is stepped after the answer, so the hand-over has to happen while the reply is being
// delivered. The wheel gets its config before its timer is started.
TEST_F(StartupTest, PlayerDataGoesToTheMenuInItsFixedOrder) {
    world.StepFrame();
    env.sender.Answer(0, PlayerDataReply());
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"header 1500 320", "boosters 3", "wheel 2030,1,1,13,0,0", "wheel timer",
                                                     "road 2"}));
}

// A reply may arrive without any player data. The menu is then left untouched, but the entry still
// counts as done, so the finishing entry gets its turn.
TEST_F(StartupTest, ReplyWithoutPlayerDataStillFinishesTheStartup) {
    world.StepFrame();
    env.sender.Answer(0, Models::GetPlayerDataResponse{});
    world.StepFrames(2);
    EXPECT_TRUE(menu->calls.empty());
    EXPECT_FALSE(Running());
}

// A failed request does not report itself done, so the finishing entry keeps waiting behind it.
// Even 120 frames later the flag is set and the loading indicator is up.
TEST_F(StartupTest, FailedPlayerDataLeavesTheStartupUnfinished) {
    world.StepFrame();
    env.sender.Fail(0);
    world.StepFrames(120);
    EXPECT_TRUE(Running());
    EXPECT_TRUE(dialog->IsLoadingShown());
    EXPECT_EQ(env.Count(Log::Level::Debug, "---------------------> Finished"), 0);
}

// The entries are added in the opposite order to the one they run in: the sequential 11 goes ahead
// of the non-sequential 10, and both come after the player data.
TEST_F(StartupTest, NonSequentialEntriesWaitForTheSequentialOnesAndFinishWaitsForAll) {
    AddJob(Extra(0), RequestType::NonSequential);
    AddJob(Extra(1), RequestType::Sequential); // sorted in front of the non-sequential entry
    world.StepFrame();
    EXPECT_TRUE(started.empty()) << "the player data runs alone first";

    env.sender.Answer(0, PlayerDataReply());
    // Only 11 has started, because a sequential entry holds back everything behind it until it
    // reports.
    EXPECT_EQ(started, std::vector<int>{11});
    manager->OnRequestIsDone(Extra(1));
    EXPECT_EQ(started, (std::vector<int>{11, 10}));
    world.StepFrames(3);
    EXPECT_TRUE(Running()) << "the non-sequential entry has not reported";
    EXPECT_TRUE(dialog->IsLoadingShown());

    // This was the last entry in flight, so the finishing entry can now run and hide the
    // indicator.
    manager->OnRequestIsDone(Extra(0));
    world.StepFrames(2);
    EXPECT_FALSE(Running());
    EXPECT_FALSE(dialog->IsLoadingShown());
}

// Eight entries compete for seven places: 10 to 16 start at once and 17 is left waiting together
// with the finishing entry.
TEST_F(StartupTest, AtMostSevenInFlightAndTheEighthStartsWhenOneReports) {
    for (int i = 0; i < 8; ++i)
        AddJob(Extra(i), RequestType::NonSequential);
    world.StepFrame();
    env.sender.Answer(0, PlayerDataReply());
    EXPECT_EQ(started, (std::vector<int>{10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(manager->ExecutingRequests().size(), 7u);

    // A report from the middle of the batch frees a place, and 17 takes it within the same call,
    // so the number in flight is back at seven.
    manager->OnRequestIsDone(Extra(3));
    EXPECT_EQ(started.size(), 8u);
    EXPECT_EQ(started.back(), 17);
    EXPECT_EQ(manager->ExecutingRequests().size(), 7u) << "the finishing entry waits for a free place";

    // Index 3 has already reported and is left out.
    for (int i : {0, 1, 2, 4, 5, 6, 7})
        manager->OnRequestIsDone(Extra(i));
    world.StepFrames(2);
    EXPECT_FALSE(Running());
}

// The first job reports from inside its own start, so the queue changes while it is still starting
// entries. Both jobs must still start once each and in order.
TEST_F(StartupTest, JobThatReportsAtOnceKeepsTheQueueInOrder) {
    manager->AddRequest(ServerRequest{Extra(0), RequestType::NonSequential, StartupJob([this] {
        started.push_back(10);
        manager->OnRequestIsDone(Extra(0));
    })});
    AddJob(Extra(1), RequestType::NonSequential);
    world.StepFrame();
    env.sender.Answer(0, PlayerDataReply());
    EXPECT_EQ(started, (std::vector<int>{10, 11}));
    // The second job does not report by itself, so the finishing entry waits for this call.
    manager->OnRequestIsDone(Extra(1));
    world.StepFrames(2);
    EXPECT_FALSE(Running());
}

// A name that is not in the queue is still logged as 15, but the player data and the finishing
// entry both remain and no second request is sent.
TEST_F(StartupTest, UnknownReportRemovesNothingAndLateReportOnlyHidesTheIndicator) {
    world.StepFrame();
    manager->OnRequestIsDone(Extra(5));
    EXPECT_EQ(env.Lines(Log::Level::Debug, "Main menu last done request:15").size(), 1u);
    EXPECT_EQ(manager->RemainedRequests().size(), 2u);
    EXPECT_EQ(env.sender.Count(), 1) << "the running sequential job is not started again";

    env.sender.Answer(0, PlayerDataReply());
    world.StepFrames(2);
    ASSERT_FALSE(Running());
    // Taken after the startup has ended, so that the late report can be shown to add no log line.
    const int reports = env.Count(Log::Level::Debug, "Main menu last done request:");
    // Raised by hand, because the finished startup has already hidden the indicator and there
    // would be nothing to see.
    dialog->EnableLoadingUI();
    manager->OnRequestIsDone(RequestNames::GetPlayerData);
    EXPECT_FALSE(dialog->IsLoadingShown());
    EXPECT_EQ(env.Count(Log::Level::Debug, "Main menu last done request:"), reports);
}

// The running flag is static and outlives the manager, so it has to be cleared when the manager's
// node is destroyed midway.
TEST_F(StartupTest, LeavingTheMenuMidwayClearsTheRunningFlag) {
    world.StepFrame();
    ASSERT_TRUE(Running());
    Engine::Node::Destroy(manager->GetNode());
    world.StepFrame();
    EXPECT_FALSE(Running());
    env.sender.Answer(0, PlayerDataReply()); // a reply after the menu is gone reaches nobody
    // The menu sits on its own node and is still alive here, so its list can be read.
    EXPECT_TRUE(menu->calls.empty());
}

} // namespace
} // namespace Quillmere::Account::Testing
