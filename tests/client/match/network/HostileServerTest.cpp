// The match screen against a hostile game server on loopback: every number it sends is absurd (the extremes of
// a 32-bit integer, a negative one, a huge one), in the stored room and in every event. The sanitizer build
// aborts on any overflow or out-of-range access, so reaching the result window and the menu is the check.

#include "client/match/dice/Dice.h"
#include "client/match/hud/EndGameWinodw.h"
#include "client/match/hud/GameplayUi.h"
#include "client/match/hud/TopCanvas.h"
#include "engine/scene/Screens.h"
#include "engine/ui/Button.h"
#include "tests/client/match/support/MatchFixture.h"

#include <climits>

namespace Quillmere::Match::Testing {
namespace {

Models::PlayerRoundInfo AbsurdRound(std::int32_t value) {
    Models::PlayerRoundInfo info;
    info.Dices = std::vector<std::int32_t>{value, value};
    info.TileTokens = std::vector<Models::TileToken>(24, static_cast<Models::TileToken>(value));
    info.Position = value;
    info.Health = value;
    info.NukeChargeAmount = value;
    info.BoosterChargeAmount = value;
    info.BoosterGameplayProperties = Models::BoosterGameplayProperties{value, value};
    info.IsFirstDiceLocked = true;
    info.RemainingRollingDicesToUnlockFirstDice = value;
    return info;
}

Models::RoomPlayer AbsurdPlayer(std::int32_t id, std::int32_t value) {
    Models::RoomPlayerInfo who;
    who.PlayerID = id;
    who.Username = "Hostile";
    who.Avatar = value;
    who.BoosterID = value;
    who.Trophy = value;
    Models::RoomPlayer player(who);
    player.PlayerRoundInfo = AbsurdRound(value);
    return player;
}

// The match screen and a stand-in menu, both loadable by name.
class MatchScreenTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        Screens::GameScreenLayout::Register();
        Engine::Screens::Register("MainMenu", [](Engine::Node& root) { root.CreateChild("Menu"); });
    }
};

class HostileMatchServerTest : public MatchScreenTest, public ::testing::WithParamInterface<std::int32_t> {
protected:

    static bool Press(Engine::Node* node) {
        auto* button = node ? node->GetComponent<Engine::Button>() : nullptr;
        return button && node->ActiveInHierarchy() && button->Click();
    }

    GameplayController* Live() const { return GameplayController::Instance(); }

    // Sends an event and lets the client take it in (and play whatever it starts for a while).
    void Deliver(const Models::Message& event, const std::function<bool()>& arrived) {
        peer.SendEvent(event);
        ASSERT_TRUE(StepUntil(arrived)) << event.TypeName();
        Step(0.5);
    }
};

TEST_P(HostileMatchServerTest, AbsurdNumbersInTheRoomAndEveryEventStillEndInTheMenu) {
    const std::int32_t value = GetParam();
    StoreRoom({AbsurdPlayer(LocalPlayerID, value), AbsurdPlayer(OpponentID, value)}, Start,
        Start + std::chrono::seconds(60));
    QueueMovePawnEnded(AbsurdRound(value));
    Models::PlayerBackResponse back;
    back.RoomPlayers = std::vector<Models::RoomPlayer>{AbsurdPlayer(LocalPlayerID, value), AbsurdPlayer(OpponentID, value)};
    back.MatchEndDateTimeString = "2030,5,1,12,1,0";
    SetPlayerBackResponse(back);
    Connect();
    Engine::Screens::Load("Game");
    world.SetFrameDelta(TimingFrame);
    world.StepFrame();
    ASSERT_TRUE(StepVirtual(0.5, [&] { return Live() && Live()->gameStarted; }));
    Step(1);

    Models::OpponentMovePawnEvent move;
    move.DiceIndex = value;
    Deliver(move, [&] { return log.Count("<< OnMovePawnEvent") >= 1; });

    for (Models::PlayerAction action : {Models::PlayerAction::GotHealth, Models::PlayerAction::ChargedNuke,
             Models::PlayerAction::GotHitWithNormalDamage, Models::PlayerAction::GotHitWithNuke,
             Models::PlayerAction::GotHitWithGrenade, static_cast<Models::PlayerAction>(value)})
        for (std::int32_t who : {LocalPlayerID, OpponentID}) {
            Models::PlayerStatusUpdatedEvent status;
            status.PlayerID = who;
            status.Action = action;
            status.ChangeAmount = value;
            status.FinalHealth = value;
            peer.SendEvent(status);
            Step(0.3);
        }
    Step(3);

    Models::OpponentMovePawnEndedEvent ended;
    ended.PlayerRoundInfo = AbsurdRound(value);
    Deliver(ended, [&] { return log.Count("<< OnMovePawnEndedEvent") >= 1; });

    for (std::int32_t who : {LocalPlayerID, OpponentID}) {
        Models::BoosterActivatedEvent booster;
        booster.PlayerID = who;
        booster.PlayersRoundInfo = std::vector<Models::PlayerRoundInfo>{AbsurdRound(value), AbsurdRound(value)};
        Deliver(booster, [&] { return log.Count("<< OnUseBoosterEvent") >= 1; });
    }

    // A resynchronisation full of the same numbers.
    GameplayNetwork::Instance()->OnApplicationPause(true);
    GameplayNetwork::Instance()->OnApplicationPause(false);
    ASSERT_TRUE(WaitReceived("PlayerBackRequest", 1));
    Step(3);

    Models::MatchEndEvent end;
    end.Result = static_cast<Models::GameResult>(value);
    end.PlayersHealth = std::vector<std::int32_t>{value, value};
    end.CoinChange = value;
    end.TrophyChange = value;
    Deliver(end, [&] { return Live()->gameEnded; });
    EndGameWinodw* window = TopCanvas::Instance()->EndWindow();
    ASSERT_TRUE(StepVirtual(4, [&] { return window->IsOpen(); }));
    Step(3);
    ASSERT_TRUE(Press(window->GetViews().closeButton));
    ASSERT_TRUE(StepVirtual(1.5, [&] { return Engine::Screens::ActiveName() == "MainMenu"; }));
}

INSTANTIATE_TEST_SUITE_P(Extremes, HostileMatchServerTest, ::testing::Values(INT_MIN, INT_MAX, -1, 1000000));

// A match whose end event never comes: the instants the server named (absurd or honest), and what it answers
// when the client asks after the match.
struct MissingEndCase {
    const char* Name;
    const char* Start;
    const char* End;
    enum class Answer { Refused, Silent, StrangersRoom } PlayerBack;
};

void PrintTo(const MissingEndCase& c, std::ostream* out) { *out << c.Name; }

class MissingMatchEndTest : public MatchScreenTest, public ::testing::WithParamInterface<MissingEndCase> {};

TEST_P(MissingMatchEndTest, TheClientAsksAfterTheMatchAndReturnsToTheMenu) {
    const MissingEndCase& c = GetParam();
    Models::MatchStartEvent event;
    event.RoomPlayers = GameplayNetwork::RoomPlayers;
    event.MatchStartDateTimeString = c.Start;
    event.MatchEndDateTimeString = c.End;
    GameplayNetwork::StoreRoom(event);
    switch (c.PlayerBack) {
    case MissingEndCase::Answer::Refused: {
        Models::PlayerBackResponse refused;
        refused.RequestValidityState = Models::RequestValidityState::Invalid;
        SetPlayerBackResponse(refused);
        break;
    }
    case MissingEndCase::Answer::Silent:
        peer.SetResponder([](const Models::Message&) { return std::unique_ptr<Models::Message>(); });
        break;
    case MissingEndCase::Answer::StrangersRoom: {
        Models::PlayerBackResponse strangers;
        strangers.RoomPlayers = std::vector<Models::RoomPlayer>{
            Player(LocalPlayerID + 1, "Other", 1, 6, 3, RoundInfo(1, 2)), Player(OpponentID, "Bot", 2, 5, 2, RoundInfo(3, 4))};
        strangers.MatchEndDateTimeString = "2030,5,1,12,1,0";
        SetPlayerBackResponse(strangers);
        break;
    }
    }
    Connect();
    Engine::Screens::Load("Game");
    world.SetFrameDelta(TimingFrame);
    world.StepFrame();
    ASSERT_EQ(Engine::Screens::ActiveName(), "Game");

    // Virtual time runs in frames of a second, with tiny frames between for the loopback traffic; a match of
    // at most an hour, its grace and three asks all fit in an hour and two minutes.
    bool inMenu = false;
    for (int second = 0; second < 62 * 60 && !inMenu; ++second) {
        world.SetFrameDelta(1);
        world.StepFrame();
        inMenu = Engine::Screens::ActiveName() == "MainMenu";
        if (!inMenu && log.Count("GameplayNetwork: no MatchEndEvent 10 s past the match's end; asking the server where the match is") > 0)
            StepUntil([&] { return Engine::Screens::ActiveName() == "MainMenu"; }, std::chrono::milliseconds(30));
        inMenu = inMenu || Engine::Screens::ActiveName() == "MainMenu";
    }
    EXPECT_TRUE(inMenu);
    const int asks = log.Count("GameplayNetwork: no MatchEndEvent 10 s past the match's end; asking the server where the match is");
    EXPECT_GE(asks, 1);
    EXPECT_LE(asks, GameplayNetwork::MaxOverdueAsks);
    // The server records what it receives on its own thread.
    EXPECT_TRUE(peer.WaitForAccepted(1));
    EXPECT_TRUE(StepUntil([&] { return Received("PlayerBackRequest") >= 1; }));
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingMatchEndTest,
    ::testing::Values(MissingEndCase{"HonestInstantsRefused", "2030,5,1,12,0,0", "2030,5,1,12,1,0", MissingEndCase::Answer::Refused},
        MissingEndCase{"HonestInstantsNoAnswer", "2030,5,1,12,0,0", "2030,5,1,12,1,0", MissingEndCase::Answer::Silent},
        MissingEndCase{"HonestInstantsStrangersRoom", "2030,5,1,12,0,0", "2030,5,1,12,1,0", MissingEndCase::Answer::StrangersRoom},
        MissingEndCase{"YearNineThousand", "9999,12,31,23,59,59", "9999,12,31,23,59,59", MissingEndCase::Answer::Refused},
        MissingEndCase{"YearOne", "1,1,1,0,0,0", "1,1,1,0,0,0", MissingEndCase::Answer::Refused},
        MissingEndCase{"NotADate", "soon", "later", MissingEndCase::Answer::Refused}),
    [](const ::testing::TestParamInfo<MissingEndCase>& param) { return std::string(param.param.Name); });

} // namespace
} // namespace Quillmere::Match::Testing
