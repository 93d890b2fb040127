// Matchmaking: the first-run tutorial, the 3-second cancel window, the reply, the 12-second player-back check,
// the start event and the room handed to the match screen, and the copy on the "Game" screen.

#include "tests/client/menu/MenuFixture.h"
#include "tests/client/menu/MenuSideEffects.h"

#include "client/account/connection/ServerManager.h"
#include "client/menu/matchmaking/MatchMakingPopup.h"
#include "client/menu/matchmaking/MatchmakingLayout.h"
#include "client/menu/matchmaking/MatchmakingManager.h"
#include "engine/animation/Animator.h"
#include "engine/ui/TextLabel.h"

#include "engine/scene/Application.h"

#include <memory>

namespace Quillmere::Menu::Testing {
namespace {

// Plays the server's side of a search by hand: the tests answer requests recorded in env.sender,
// raise start events and step the clock past the waits. Searching brings a search to the point
// where its request is answered; from there it goes on to a start event or to the player-back
// check. Results are read from the static GameplayNetwork, which receives the room, from
// gameLoads, and from the log, voices and analytics events. Player makes the room entries, where
// ID 7 is the stored player and a room without it belongs to strangers.
Models::RoomPlayer Player(int id, const char* name, int trophy) {
    Models::RoomPlayerInfo info;
    info.PlayerID = id;
    info.Username = name;
    info.Avatar = 3;
    info.Trophy = trophy;
    return Models::RoomPlayer(info);
}

class MatchmakingTest : public MenuTest {
public:
    void SetUp() override {
        MenuTest::SetUp();
        // A counter takes the place of the match screen, so entering the match shows as gameLoads
        // going from 0 to 1.
        Engine::Screens::Register("Game", [this](Engine::Node&) { ++gameLoads; });
        Engine::Preferences& preferences = Engine::Preferences::Shared();
        preferences.SetInt("Trophy", 12);
        preferences.SetInt("PlayerID", 7);
        preferences.SetString("Username", "Ada");
        manager = MatchmakingLayout::Build(popups, false);
        popup = popups->Find(MatchmakingLayout::HolderName)->GetComponent<MatchMakingPopup>();
        cancel = popups->Find(MatchmakingLayout::CancelButtonName);
        effects = std::make_unique<MenuSideEffects>(world.Root());
        world.StepFrame();
        Engine::AudioSystem::Shared().Headless()->Clear(); // the screen's own music as it starts
    }

    // The listeners have run by the time this returns, so tests check labels and the room right
    // after it without stepping a frame.
    void RaiseMatchStart(std::vector<Models::RoomPlayer> players) {
        auto event = std::make_shared<Models::MatchStartEvent>();
        event->RoomPlayers = std::move(players);
        event->MatchStartDateTimeString = "2024,5,1,14,5,20";
        event->MatchEndDateTimeString = "2024,5,1,14,7,20";
        Account::ServerManager::ServerMatchStartEvent.Raise(event);
    }

    // The search's FindMatchRequest answered OK.
    void Searching() {
        manager->StartFindMatch(4);
        // Just past the 3-second cancel window, before which no request goes out.
        StepSeconds(3.05);
        // Compares the whole list, so this helper works only while no other request has been sent;
        // SearchAgain serves later searches. A failed ASSERT leaves just the helper, and the
        // calling test runs on.
        ASSERT_EQ(env.sender.TypeNames(), std::vector<std::string>{"FindMatchRequest"});
        env.sender.Answer(0, Models::FindMatchResponse{});
    }
    // Another search answered OK, after earlier requests.
    void SearchAgain() {
        // The count before the search is also the index of the request it will send: with 1
        // request sent so far, the new one has index 1 and the count becomes 2.
        const int before = env.sender.Count();
        manager->StartFindMatch(4);
        StepSeconds(3.05);
        ASSERT_EQ(env.sender.Count(), before + 1);
        ASSERT_NE(env.sender.Request<Models::FindMatchRequest>(before), nullptr);
        env.sender.Answer(before, Models::FindMatchResponse{});
    }

    // The music voice last started with `clip`, and its gain now (-1 once it has stopped).
    static float MusicGain(const std::string& clip) {
        const auto voices = MenuSideEffects::Voices(clip);
        // The newest voice is taken because a further search starts the same clip again. A gain of
        // 0 means faded to silence, which -1 keeps apart from stopped; a clip with no voice gives
        // -1 too.
        return voices.empty() ? -1 : Engine::AudioSystem::Shared().Headless()->Gain(voices.back().Voice);
    }

    MatchmakingManager* manager = nullptr;
    MatchMakingPopup* popup = nullptr;
    Engine::Node* cancel = nullptr;
    std::unique_ptr<MenuSideEffects> effects;
    int gameLoads = 0;
};

TEST_F(MatchmakingTest, AFirstTimePlayerSeesTheTutorialFirst) {
    // Overrides the 12 trophies from SetUp; with 0 the tutorial is due.
    Engine::Preferences::Shared().SetInt("Trophy", 0);
    manager->StartFindMatch(2);
    // The text holds the booster passed to StartFindMatch, so this checks the argument as well as
    // the call.
    EXPECT_EQ(shell->calls, std::vector<std::string>{"tutorial before 2"});
    EXPECT_TRUE(Engine::Preferences::Shared().HasKey("SeenTutorial"));
    EXPECT_FALSE(popup->IsActive());
    // Longer than the 3-second window, so a search started behind the tutorial would have sent its
    // request by now.
    StepSeconds(4);
    EXPECT_EQ(env.sender.Count(), 0);

    manager->StartFindMatch(2); // the tutorial's end, or a second press after skipping it
    EXPECT_TRUE(popup->IsActive());
    // Still one call although the trophies are still 0: the "SeenTutorial" key stored the first
    // time is what lets the second press through.
    EXPECT_EQ(shell->calls.size(), 1u);
}

TEST_F(MatchmakingTest, PlayersWithTrophiesNeverSeeTheTutorial) {
    // This test sets no "SeenTutorial" key; the 12 trophies from SetUp are enough to skip the
    // tutorial.
    manager->StartFindMatch(2);
    EXPECT_TRUE(shell->calls.empty());
    EXPECT_TRUE(popup->IsActive());
    EXPECT_EQ(popup->GetNode()->Find("Popup/Window/Player/Name")->GetComponent<Engine::TextLabel>()->Text(), "Ada");
    EXPECT_EQ(popup->GetNode()->Find("Popup/Window/Player/Trophies")->GetComponent<Engine::TextLabel>()->Text(), "12");
}

TEST_F(MatchmakingTest, CancelInsideTheWindowSendsNothing) {
    manager->StartFindMatch(2);
    EXPECT_TRUE(cancel->ActiveSelf());
    // Just inside the 3-second window, the latest a cancel is still expected to work.
    StepSeconds(2.9);
    ASSERT_TRUE(Press(cancel));
    // Brings the total to 7.9 seconds, past both the moment of sending and the popup's outro, so a
    // countdown that survived the cancel would show up as a request.
    StepSeconds(5);
    EXPECT_EQ(env.sender.Count(), 0);
    EXPECT_FALSE(popup->IsActive()) << "the popup closes after its outro";
    EXPECT_TRUE(manager->IsCancelled());
}

TEST_F(MatchmakingTest, TheBackKeyCancelsOnlyInsideTheWindow) {
    manager->StartFindMatch(2);
    world.StepFrame();
    backButtons->OnBackButtonPress();
    EXPECT_TRUE(manager->IsCancelled());
    StepSeconds(4);
    EXPECT_EQ(env.sender.Count(), 0);

    // The cancelled state of the first search is still set here; the new search has to reset it,
    // or the check after the second back key would find it true.
    manager->StartFindMatch(2);
    StepSeconds(3.05);
    // At 3.05 seconds the request is out, so the back key must leave both the search and the popup
    // alone.
    backButtons->OnBackButtonPress();
    EXPECT_FALSE(manager->IsCancelled());
    EXPECT_TRUE(popup->IsActive());
    EXPECT_EQ(env.sender.Count(), 1);
}

TEST_F(MatchmakingTest, TheRequestGoesAfterThreeSecondsAndTheCancelButtonGoes) {
    manager->StartFindMatch(5);
    // 2.85 seconds and then 0.2 more, 3.05 in total, enclose the 3-second mark from both sides.
    StepSeconds(2.85);
    EXPECT_EQ(env.sender.Count(), 0);
    StepSeconds(0.2);
    ASSERT_EQ(env.sender.TypeNames(), std::vector<std::string>{"FindMatchRequest"});
    EXPECT_EQ(env.sender.Request<Models::FindMatchRequest>(0)->BoosterID, 5);
    // Once the request has gone the search can no longer be withdrawn with the button, so it
    // disappears at the same moment.
    EXPECT_FALSE(cancel->ActiveSelf());
}

TEST_F(MatchmakingTest, NotEnoughResourceClosesThePopupWithoutAMessage) {
    manager->StartFindMatch(5);
    StepSeconds(3.05);
    Models::FindMatchResponse refused;
    refused.Result = Models::FindMatchResponseResult::NotEnoughResource;
    env.sender.Answer(0, refused);
    EXPECT_EQ(env.Count(Log::Level::Debug, "<< FindMatchResponse NotEnoughResource"), 1);
    // The popup closes one second after its outro starts, so 1.1 seconds is enough to see it gone.
    StepSeconds(1.1);
    EXPECT_FALSE(popup->IsActive());
    EXPECT_EQ(env.Count(Log::Level::Trace, "dialog "), 0);
    // 14.1 seconds after the refusal, well past the 12 seconds at which a live search would send
    // its check.
    StepSeconds(13);
    EXPECT_EQ(env.sender.Count(), 1) << "no player-back check after a refusal";
}

TEST_F(MatchmakingTest, TwelveSecondsWithoutAStartAskWhetherThePlayerIsInARoom) {
    Searching();
    // The 12 seconds do not run from the start of the search: 3.05 + 11.8 is already 14.85
    // seconds, and still no check has been sent. Another 0.3 takes the wait since the reply to
    // 12.1.
    StepSeconds(11.8);
    EXPECT_EQ(env.sender.Count(), 1);
    StepSeconds(0.3);
    ASSERT_EQ(env.sender.TypeNames(), (std::vector<std::string>{"FindMatchRequest", "PlayerBackRequest"}));

    Models::PlayerBackResponse back;
    back.RoomPlayers = {Player(7, "Ada", 12), Player(0, "Bot", 30)};
    back.MatchEndDateTimeString = "2024,5,1,14,8,0";
    // Read before the reply is delivered and compared exactly below, so the clock must not move in
    // between. This reply sets an end time but no start time, and the client takes the current
    // time as the start.
    const Engine::DateTime now = Engine::Clock::LocalNow();
    env.sender.Answer(1, back);
    EXPECT_EQ(Match::GameplayNetwork::RoomPlayers.size(), 2u);
    EXPECT_EQ(Match::GameplayNetwork::MatchStartDateTime, now) << "the match has started already";
    EXPECT_EQ(Match::GameplayNetwork::MatchEndDateTime, (Engine::DateTime{2024, 5, 1, 14, 8, 0, 0}));
    // 1.9 and then 2.1 seconds after the reply enclose the two-second wait before the match screen
    // loads.
    StepSeconds(1.9);
    EXPECT_EQ(gameLoads, 0);
    StepSeconds(0.2);
    EXPECT_EQ(gameLoads, 1);
    EXPECT_EQ(env.Count(Log::Level::Debug, "Match:Start:4"), 0) << "the design event goes to analytics, not the log";
}

TEST_F(MatchmakingTest, AStartEventAfterTheCheckStillEntersTheMatch) {
    Searching();
    StepSeconds(12.1);
    ASSERT_EQ(env.sender.Count(), 2);
    // An invalid reply is never delivered: the search waits on, with no second check.
    StepSeconds(30);
    // 42.1 seconds after the reply the count is still 2, so a search makes its check once and does
    // not repeat it.
    EXPECT_EQ(env.sender.Count(), 2);
    EXPECT_TRUE(popup->IsActive());
    RaiseMatchStart({Player(7, "Ada", 12), Player(9, "Grace", 44)});
    StepSeconds(2.1);
    EXPECT_EQ(gameLoads, 1);
}

TEST_F(MatchmakingTest, TheStartEventShowsTheOpponentAndHandsTheRoomOver) {
    Searching();
    // The opponent is first here, while other tests put the player first; the right name in the
    // enemy slot shows that the opponent is picked by ID and not by position.
    RaiseMatchStart({Player(9, "Grace", 44), Player(7, "Ada", 12)});
    EXPECT_EQ(env.Count(Log::Level::Debug, "<< MatchStartEvent"), 1);
    EXPECT_EQ(popup->GetNode()->Find("Popup/Window/Enemy/Name")->GetComponent<Engine::TextLabel>()->Text(), "Grace");
    EXPECT_EQ(popup->GetNode()->Find("Popup/Window/Enemy/Trophies")->GetComponent<Engine::TextLabel>()->Text(), "44");
    ASSERT_EQ(Match::GameplayNetwork::RoomPlayers.size(), 2u);
    // The comma-separated text is read as year, month, day, hour, minute and second, so
    // "2024,5,1,14,5,20" becomes 14:05:20 on 1 May; the last field, which the text lacks, is 0.
    EXPECT_EQ(Match::GameplayNetwork::MatchStartDateTime, (Engine::DateTime{2024, 5, 1, 14, 5, 20, 0}));
    EXPECT_EQ(Match::GameplayNetwork::MatchEndDateTime, (Engine::DateTime{2024, 5, 1, 14, 7, 20, 0}));
    StepSeconds(2.1);
    EXPECT_EQ(gameLoads, 1);
}

TEST_F(MatchmakingTest, AnAbandonedSearchMakesNoPlayerBackCheck) {
    Searching();
    // Called directly, as the button is already hidden by now; abandoning an answered search must
    // still drop the pending check.
    manager->OnCancelBtn();
    // Past the 12 seconds, so a check left pending would make the count 2.
    StepSeconds(12.5);
    EXPECT_EQ(env.sender.Count(), 1);
}

TEST_F(MatchmakingTest, AStartEventForARoomWithoutThePlayerIsLoggedAndIgnored) {
    Searching();
    // The room list is static and outlives a test, so it is emptied first; otherwise the check
    // that it stayed empty could see an earlier room.
    Match::GameplayNetwork::RoomPlayers.clear();
    // Neither a room of two strangers nor an empty one is a match this player can play.
    RaiseMatchStart({Player(8, "Ada", 12), Player(9, "Grace", 44)});
    RaiseMatchStart({});
    // One line for the strangers' room and one for the empty room.
    EXPECT_EQ(env.Count(Log::Level::Error, "MatchmakingManager: MatchStartEvent for a room that does not hold this player; ignored"), 2);
    EXPECT_NE(popup->GetNode()->Find("Popup/Window/Enemy/Name")->GetComponent<Engine::TextLabel>()->Text(), "Grace");
    EXPECT_TRUE(Match::GameplayNetwork::RoomPlayers.empty());
    // Longer than the two-second wait before a load, so a match wrongly accepted would have raised
    // gameLoads.
    StepSeconds(5);
    EXPECT_EQ(gameLoads, 0);
    EXPECT_TRUE(popup->IsActive()) << "the search goes on";
    // The real start still enters the match.
    RaiseMatchStart({Player(7, "Ada", 12), Player(9, "Grace", 44)});
    StepSeconds(2.1);
    EXPECT_EQ(gameLoads, 1);
}

TEST_F(MatchmakingTest, APlayerBackCheckAnsweredWithAStrangersRoomKeepsSearching) {
    Searching();
    StepSeconds(12.1);
    ASSERT_EQ(env.sender.TypeNames(), (std::vector<std::string>{"FindMatchRequest", "PlayerBackRequest"}));
    Models::PlayerBackResponse back;
    // The name equals the stored player's but the ID is 8, so a client that compared names would
    // wrongly accept this room.
    back.RoomPlayers = {Player(8, "Ada", 12), Player(0, "Bot", 30)};
    back.MatchEndDateTimeString = "2024,5,1,14,8,0";
    env.sender.Answer(1, back);
    // A room taken as the player's own would have loaded the match screen after two seconds.
    StepSeconds(3);
    EXPECT_EQ(gameLoads, 0);
    EXPECT_TRUE(popup->IsActive());
}

TEST_F(MatchmakingTest, TheReconnectFlowTakesThePlayerBackThroughMatchmaking) {
    // The hook is static and is already set once SetUp has built the matchmaking; it is asserted
    // first because the next line calls it.
    ASSERT_TRUE(Account::ServerManager::SendPlayerBackInMatchMaking);
    Account::ServerManager::SendPlayerBackInMatchMaking();
    // The list holds just this one request: the way back skips both the search request and the
    // 12-second wait.
    EXPECT_EQ(env.sender.TypeNames(), std::vector<std::string>{"PlayerBackRequest"});
}

TEST_F(MatchmakingTest, ThePopupClosesOneSecondAfterItsOutroStarts) {
    manager->StartFindMatch(2);
    StepSeconds(1);
    // Steps of 0.01 seconds are fine enough to tell 0.95 from 1.05, the two moments on either side
    // of the closing.
    world.SetFrameDelta(0.01f);
    manager->OnCancelBtn();
    auto* animator = popups->Find(MatchmakingLayout::PopupName)->GetComponent<Engine::Animator>();
    EXPECT_TRUE(animator->WasStarted("MatchMaking_Outro"));
    StepSeconds(0.95);
    EXPECT_TRUE(popup->IsActive()) << "closed before its outro's 1000 ms";
    StepSeconds(0.1);
    EXPECT_FALSE(popup->IsActive());
}

TEST_F(MatchmakingTest, AResumeDuringTheSearchReportsTheLostConnection) {
    env.device.Reachable = false; // the reconnect loop then tries no connection at all
    Account::ServerManager* server = Account::ServerManager::Build(world.GetWorld());
    world.StepFrame();
    // Confirms that building the server manager did not itself start a reconnect, which would hide
    // the effect of the resume.
    ASSERT_FALSE(server->IsReconnecting());

    // With no search under way a resume changes nothing.
    Engine::Application::NotifyPause(true);
    Engine::Application::NotifyPause(false);
    world.StepFrame();
    EXPECT_FALSE(server->IsReconnecting());
    EXPECT_EQ(env.Count(Log::Level::Error, "Disconnected from Server"), 0);

    // The start event may have been missed in the background: the connection is treated as lost, so that
    // the reconnect asks the server whether the player sits in a room.
    Searching();
    Engine::Application::NotifyPause(true);
    // A frame between pause and resume lets a loss reported at the pause show itself before the
    // resume can cause one.
    world.StepFrame();
    EXPECT_FALSE(server->IsReconnecting()) << "going to the background is no loss";
    Engine::Application::NotifyPause(false);
    world.StepFrame();
    EXPECT_TRUE(server->IsReconnecting());
    EXPECT_TRUE(dialog->IsConnectionLostShown());
    // Counts the whole test, so it also confirms that the earlier resume without a search logged
    // nothing.
    EXPECT_EQ(env.Count(Log::Level::Error, "Disconnected from Server"), 1);
}

TEST_F(MatchmakingTest, TheMatchStartIsReportedWithTheBoosterChosenHere) {
    Searching();
    EXPECT_TRUE(effects->DesignEvents().empty()) << "reported before the match started";
    // The server echoes another booster for the player; the one chosen here is reported.
    Models::RoomPlayer self = Player(7, "Ada", 12);
    self.RoomPlayerInfo->BoosterID = 6;
    RaiseMatchStart({self, Player(9, "Grace", 44)});
    // The 4 comes from Searching; the echoed 6 would give "Match:Start:6".
    EXPECT_EQ(effects->DesignEvents(), std::vector<std::string>{"Match:Start:4"});
    // The match start is reported as a design event alone, with no resource event beside it.
    EXPECT_TRUE(effects->ResourceEvents().empty());
}

TEST_F(MatchmakingTest, AMatchFoundByThePlayerBackCheckIsReportedToo) {
    Searching();
    StepSeconds(12.1);
    ASSERT_EQ(env.sender.Count(), 2);
    // Sending the check is not yet a match, so nothing may be reported before its reply.
    EXPECT_TRUE(effects->DesignEvents().empty());
    Models::PlayerBackResponse back;
    back.RoomPlayers = {Player(7, "Ada", 12), Player(0, "Bot", 30)};
    back.MatchEndDateTimeString = "2024,5,1,14,8,0";
    env.sender.Answer(1, back);
    // The reply's players are built without a booster, so the 4 can come only from the search that
    // Searching started.
    EXPECT_EQ(effects->DesignEvents(), std::vector<std::string>{"Match:Start:4"});
}

TEST_F(MatchmakingTest, TheSearchHasItsOwnMusicUntilItEndsOrFails) {
    manager->StartFindMatch(2);
    world.StepFrame();
    // The order matters: the opening clip comes first in the list and the loop second.
    EXPECT_EQ(MenuSideEffects::Clips(), (std::vector<std::string>{"matchmaking_start", "matchmaking_loop"}));
    ASSERT_EQ(MenuSideEffects::Voices("matchmaking_start").size(), 1u);
    EXPECT_TRUE(MenuSideEffects::Voices("matchmaking_start")[0].OneShot);
    EXPECT_TRUE(MenuSideEffects::Voices("matchmaking_loop")[0].Loop);

    // Cancelled: the menu's music comes back, looping.
    manager->OnCancelBtn();
    world.StepFrame();
    // Played counts how often a clip was started, so it keeps rising through the test: 1 after the
    // cancel here, 2 after the refusal.
    ASSERT_EQ(MenuSideEffects::Played("menu_music"), 1);
    EXPECT_TRUE(MenuSideEffects::Voices("menu_music")[0].Loop);
    EXPECT_LT(MusicGain("matchmaking_loop"), 0) << "the search's loop stopped";

    // Refused for want of the booster: the same.
    StepSeconds(1.1);
    manager->StartFindMatch(2);
    StepSeconds(3.05);
    Models::FindMatchResponse refused;
    refused.Result = Models::FindMatchResponseResult::NotEnoughResource;
    env.sender.Answer(0, refused);
    world.StepFrame();
    EXPECT_EQ(MenuSideEffects::Played("matchmaking_loop"), 2);
    EXPECT_EQ(MenuSideEffects::Played("menu_music"), 2);
    EXPECT_LT(MusicGain("matchmaking_loop"), 0);

    // Found: the loop fades out over half a second and nothing new starts.
    StepSeconds(1.1);
    // A request has already been sent by the refused search, so Searching, which expects the first
    // one, cannot be used here.
    SearchAgain();
    // Taken before the event as the reference for the fade; a gain of 0 would make the comparisons
    // below meaningless, hence the assert.
    const float loud = MusicGain("matchmaking_loop");
    ASSERT_GT(loud, 0);
    RaiseMatchStart({Player(7, "Ada", 12), Player(9, "Grace", 44)});
    // 0.2 seconds into a half-second fade the gain must lie between 0 and the reference; 0.4 more
    // makes 0.6, past its end.
    StepSeconds(0.2);
    EXPECT_GT(MusicGain("matchmaking_loop"), 0) << "faded out at once";
    EXPECT_LT(MusicGain("matchmaking_loop"), loud);
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(MusicGain("matchmaking_loop"), 0);
    // Still 2, from the cancel and the refusal: a found match does not bring the menu's music
    // back.
    EXPECT_EQ(MenuSideEffects::Played("menu_music"), 2);
}

TEST_F(MatchmakingTest, PauseChangesAreLogged) {
    manager->OnApplicationPause(true);
    manager->OnApplicationPause(false);
    // The lines are compared in order, and the value is written with a capital, as True or False.
    EXPECT_EQ(env.Lines(Log::Level::Debug, "[>] OnApplication-Pause:"),
              (std::vector<std::string>{"[>] OnApplication-Pause:True", "[>] OnApplication-Pause:False"}));
}

// Uses a bare world in place of the menu fixture, because the copy stands on the match screen
// without the menu around it.
TEST(MatchmakingOnTheGameScreen, PlaysTheOutroAndIgnoresStartEvents) {
    Account::Testing::AccountEnvironment env;
    Engine::Testing::HeadlessWorld world{0.1f};
    // Emptied beforehand, as the list is static and the last checks need it to stay empty.
    Match::GameplayNetwork::RoomPlayers.clear();
    // The second argument, true, makes this the match screen's copy: it opens already in its
    // outro, while the menu's popup waits for a search.
    MatchmakingManager* copy = MatchmakingLayout::Build(&world.Root(), true);
    auto* popup = world.Root().Find(MatchmakingLayout::HolderName)->GetComponent<MatchMakingPopup>();
    world.StepFrame();
    EXPECT_TRUE(copy->IsInGameplayStart());
    EXPECT_TRUE(popup->IsActive());
    auto* animator = world.Root().Find(MatchmakingLayout::PopupName)->GetComponent<Engine::Animator>();
    EXPECT_TRUE(animator->WasStarted("MatchMaking_Outro"));
    // Just past the one second after which the outro closes the popup.
    world.StepSeconds(1.1);
    EXPECT_FALSE(popup->IsActive());

    auto event = std::make_shared<Models::MatchStartEvent>();
    event->RoomPlayers = std::vector<Models::RoomPlayer>(2);
    Account::ServerManager::ServerMatchStartEvent.Raise(event);
    // The event is tried both ways, raised through the server and handed straight to the handler,
    // so the copy must ignore it even when called directly.
    copy->OnMatchStartEvent(*event);
    EXPECT_TRUE(Match::GameplayNetwork::RoomPlayers.empty());
    EXPECT_EQ(env.Count(Log::Level::Debug, "<< MatchStartEvent"), 0);
}

} // namespace
} // namespace Quillmere::Menu::Testing
