// The result window as the player meets it: the pictures, sound and resource events of each result, the
// players' names and avatars in their places (also when the local player stands second in the room, as on
// the HUDs), and the close button's outro before the menu.

#include "client/match/hud/EndGameWinodw.h"
#include "client/match/hud/GameplayUi.h"
#include "client/match/hud/TopCanvas.h"
#include "client/services/localization/Localize.h"
#include "client/services/pictures/PictureCatalogueLayout.h"
#include "client/services/pictures/ResourcesStaticData.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Screens.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "tests/client/match/support/MatchFixture.h"

namespace Quillmere::Match::Testing {
namespace {

using Platform::RecordedAnalyticsEvent;

std::string PictureOf(Engine::Image* image) {
    return image && image->GetSprite() ? image->GetSprite()->Name : std::string();
}

class ResultWindowTest : public MatchFixture {
protected:
    EndGameWinodw* Window() const { return TopCanvas::Instance()->EndWindow(); }
    const EndGameWinodw::Views& Views() const { return Window()->GetViews(); }
    Models::MatchEndEvent End(Models::GameResult result, std::int32_t coins, std::int32_t trophies) const {
        Models::MatchEndEvent end;
        end.Result = result;
        end.CoinChange = coins;
        end.TrophyChange = trophies;
        end.PlayersHealth = std::vector<std::int32_t>{30, 0};
        return end;
    }
};

TEST_F(ResultWindowTest, EachResultHasItsPicturesItsSoundAndItsResourceEvent) {
    struct Case {
        Models::GameResult Result;
        const char* Window;
        const char* Ribbon;
        const char* Avatar;
        const char* Sound;
        // The resource event, if any: flow, currency, amount, item.
        bool Resource;
        Platform::ResourceFlowType Flow;
        const char* Currency;
        double Amount;
        const char* Item;
    };
    const Case cases[] = {
        {Models::GameResult::Win, "result_window_win", "result_ribbon_win", "result_avatar_win", "win", true,
            Platform::ResourceFlowType::Source, "Coin", 35, "WinMatch"},
        {Models::GameResult::Lose, "result_window_lose", "result_ribbon_lose", "result_avatar_lose", "lose", true,
            Platform::ResourceFlowType::Sink, "Booster", 1, "LoseMatch"},
        {Models::GameResult::Draw, "result_window_draw", "result_ribbon_draw", "result_avatar_draw", nullptr, false,
            Platform::ResourceFlowType::Undefined, "", 0, ""},
    };
    StartMatch();
    for (const Case& c : cases) {
        SCOPED_TRACE(Models::GameResultName(c.Result));
        analytics.Clear();
        Engine::AudioSystem::Shared().Headless()->Clear();
        Window()->Open(End(c.Result, 35, 12), 1, 2);
        EXPECT_EQ(PictureOf(Views().windowImg), c.Window);
        EXPECT_EQ(PictureOf(Views().ribbonImg), c.Ribbon);
        EXPECT_EQ(PictureOf(Views().avatarImgL), c.Avatar);
        EXPECT_EQ(PictureOf(Views().avatarImgR), c.Avatar);
        // One result sound; a win and a loss each have their own.
        EXPECT_EQ(Played("win") + Played("lose"), 1);
        if (c.Sound) {
            EXPECT_EQ(Played(c.Sound), 1);
        }
        const auto resources = analytics.EventsOf(RecordedAnalyticsEvent::Kind::Resource);
        ASSERT_EQ(resources.size(), c.Resource ? 1u : 0u);
        if (c.Resource) {
            EXPECT_EQ(resources[0].Flow, c.Flow);
            EXPECT_EQ(resources[0].Currency, c.Currency);
            EXPECT_EQ(resources[0].Amount, c.Amount);
            EXPECT_EQ(resources[0].ItemType, "Match");
            EXPECT_EQ(resources[0].ItemId, c.Item);
        }
    }
}

TEST_F(ResultWindowTest, ThePlayersAreShownInTheirPlacesWhenTheLocalPlayerStandsSecond) {
    // The local player is second in the room; the opponent has an avatar of its own.
    StoreRoom({Player(55, "Rival", 2, 5, 2, RoundInfo(2, 5)), Player(LocalPlayerID, "Me", 1, 6, 3, RoundInfo(3, 4))},
        Start, Start + std::chrono::seconds(60));
    GameplayNetwork::RoomPlayers[0].RoomPlayerInfo->Avatar = 5;
    Services::PictureCatalogueLayout::BuildAvatars(world->PersistentRoot());
    StartMatch();
    const auto& down = controller->Ui(Side::Down)->GetViews();
    const auto& up = controller->Ui(Side::Up)->GetViews();
    EXPECT_EQ(down.usernameTxt->Text(), "Me");
    EXPECT_EQ(up.usernameTxt->Text(), "Rival");
    EXPECT_EQ(PictureOf(down.avatarImg), "avatar_3");
    EXPECT_EQ(PictureOf(up.avatarImg), "avatar_5");

    Models::MatchEndEvent end = End(Models::GameResult::Win, 10, 5);
    end.PlayersHealth = std::vector<std::int32_t>{0, 64}; // in room order: the rival's first
    Window()->Open(end, 1, 2);
    EXPECT_EQ(Views().name1Txt->Text(), "Me");
    EXPECT_EQ(Views().name2Txt->Text(), "Rival");
    EXPECT_EQ(Views().health1Txt->Text(), "64");
    EXPECT_EQ(Views().health2Txt->Text(), "0");
    EXPECT_EQ(PictureOf(Views().playerAvatar), "avatar_3");
    EXPECT_EQ(PictureOf(Views().enemyAvatar), "avatar_5");
}

TEST_F(ResultWindowTest, TheCloseButtonPlaysTheOutroAndLeavesForTheMenuASecondLater) {
    bool menuBuilt = false;
    Engine::Screens::Register("MainMenu", [&](Engine::Node&) { menuBuilt = true; });
    StartMatch();
    Window()->Open(End(Models::GameResult::Draw, 0, 0), 1, 2);
    TopCanvas::Instance()->CloseBtn();
    EXPECT_EQ(Views().animator->CurrentStateName(), "EndGame_Outro");
    Step(0.95);
    EXPECT_FALSE(menuBuilt);
    Step(0.1);
    EXPECT_TRUE(menuBuilt);
    EXPECT_EQ(Engine::Screens::ActiveName(), "MainMenu");
}

TEST_F(ResultWindowTest, TheResignButtonAsksTheResignQuestion) {
    StartMatch();
    TopCanvas::Instance()->ResignBtn();
    auto* dialog = Services::DialogPopupManager::Instance();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetViews().DialogText->Key(), "gameplay_resign_text");
    EXPECT_EQ(dialog->GetViews().DialogText->Label()->Text(), "Resign?");
}

// A loss shows the lost booster in the frame of its rarity, from the player's booster record.
TEST_F(ResultWindowTest, ALossShowsTheLostBoosterInTheFrameOfItsRarity) {
    // Static: the source outlives the test's frame should the test stop early.
    static Models::PlayerBoostersData record;
    Models::MenuBooster gold;
    gold.Id = 4;
    gold.Rarity = Models::Rarity::Gold;
    record.MenuBoosters = std::vector<Models::MenuBooster>{gold};
    Services::ResourcesStaticData::SetPlayerBoostersSource([] { return &record; });
    StartMatch();
    Window()->Open(End(Models::GameResult::Lose, 0, 8), 4, 2);
    EXPECT_EQ(PictureOf(Views().boosterImage), "booster_4");
    EXPECT_EQ(PictureOf(Views().boosterFrameImage), "frame_gold");
    Services::ResourcesStaticData::SetPlayerBoostersSource({});
}

} // namespace
} // namespace Quillmere::Match::Testing
