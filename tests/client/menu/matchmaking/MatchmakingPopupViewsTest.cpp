// The waiting popup's views: the player's avatar from the "PlayerAvatar" preference when the search starts,
// the opponent's from the start event's room player, and the cancel button gone once the search is cancelled.
// While nobody is found the opponent's slot flicks through the avatars and the title says the search goes on;
// once found, the slot and the title show the opponent, also on the match screen's copy of the popup.

#include "tests/client/menu/MenuFixture.h"

#include "client/account/connection/ServerManager.h"
#include "client/menu/matchmaking/MatchmakingLayout.h"
#include "client/menu/matchmaking/MatchmakingManager.h"
#include "client/services/localization/LocalizationManager.h"
#include "client/services/pictures/AvatarManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <memory>
#include <set>
#include <string>

namespace Quillmere::Menu::Testing {
namespace {

// Drives the search popup with no server behind it: SetUp provides four avatar sprites, stores the
// player's trophies, ID and avatar, and builds the popup under popups. The tests start a search
// through manager, and RaiseStart stands in for the server's start event. PictureOf and TextOf
// then read the outcome back from the node tree by path. The ID 7 stored in SetUp has to match the
// one in RaiseStart's room, because a room without the stored player is ignored.
class MatchmakingPopupViewsTest : public MenuTest {
public:
    void SetUp() override {
        MenuTest::SetUp();
        auto* avatars = world->PersistentRoot().CreateChild("AvatarManager")->AddComponent<Services::AvatarManager>();
        // Sprite names carry their index, so a test can tell from "avatar_3" alone which avatar a
        // view shows.
        for (int i = 0; i < 4; ++i)
            avatars->avatarSprites.push_back(Engine::MakeSprite("avatar_" + std::to_string(i)));
        // A found match goes on to load "Game" after a short wait, so the screen has to be
        // registered; this one builds nothing.
        Engine::Screens::Register("Game", [](Engine::Node&) {});
        Engine::Preferences& preferences = Engine::Preferences::Shared();
        // More than 0 trophies keeps the first-run tutorial from opening in place of the search.
        preferences.SetInt("Trophy", 12);
        preferences.SetInt("PlayerID", 7);
        preferences.SetInt("PlayerAvatar", 2);
        manager = MatchmakingLayout::Build(popups, false);
        world.StepFrame();
    }

    std::string PictureOf(const char* side) const {
        Engine::Node* node = popups->Find(std::string("MatchMaking/Popup/Window/") + side + "/Avatar");
        return node ? node->GetComponent<Engine::Image>()->SpriteName() : "<none>";
    }

    // The root is a parameter because one test has two popups at once, one under popups and one
    // under its own game screen.
    std::string TextOf(Engine::Node* root, const char* path) const {
        Engine::Node* node = root->Find(std::string("MatchMaking/Popup/Window/") + path);
        return node ? node->GetComponent<Engine::TextLabel>()->Text() : "<none>";
    }

    static void RaiseStart(std::int32_t opponentAvatar) {
        Models::RoomPlayerInfo me;
        me.PlayerID = 7;
        me.Avatar = 2;
        Models::RoomPlayerInfo opponent;
        opponent.PlayerID = 9;
        opponent.Username = "Grace";
        opponent.Avatar = opponentAvatar;
        opponent.Trophy = 40;
        auto event = std::make_shared<Models::MatchStartEvent>();
        // The opponent comes first and the player second, so a view that took the second entry for
        // the opponent would show avatar 2 and fail.
        event->RoomPlayers = std::vector<Models::RoomPlayer>{Models::RoomPlayer(opponent), Models::RoomPlayer(me)};
        event->MatchStartDateTimeString = "2024,5,1,14,5,20";
        event->MatchEndDateTimeString = "2024,5,1,14,7,20";
        Account::ServerManager::ServerMatchStartEvent.Raise(event);
    }

    MatchmakingManager* manager = nullptr;
};

TEST_F(MatchmakingPopupViewsTest, WhileSearchingTheOpponentSlotCyclesAvatarsUntilOneIsFound) {
    manager->StartFindMatch(3);
    world.StepFrame();
    EXPECT_EQ(TextOf(popups, "Title"), Services::LocalizationManager::GetLocalizedValue("matchmaking_searching"));
    std::set<std::string> seen;
    // The set keeps distinct names, so the test asks for three different pictures in 90 frames
    // without fixing their order or the pace of the cycle.
    for (int frame = 0; frame < 90; ++frame) {
        seen.insert(PictureOf("Enemy"));
        world.StepFrame();
    }
    EXPECT_FALSE(seen.count("")) << "the slot is never an empty square";
    EXPECT_GE(seen.size(), 3u) << "the slot changes picture while it waits";

    RaiseStart(1);
    EXPECT_EQ(TextOf(popups, "Title"), Services::LocalizationManager::GetLocalizedValue("matchmaking_found"));
    // The extra second gives a cycle that was still running the time to replace the opponent's
    // picture.
    StepSeconds(1);
    EXPECT_EQ(PictureOf("Enemy"), "avatar_1") << "the cycle stops on the opponent's avatar";
    EXPECT_EQ(TextOf(popups, "Enemy/Name"), "Grace");
}

TEST_F(MatchmakingPopupViewsTest, TheMatchScreensCopyShowsTheOpponentJustFound) {
    manager->StartFindMatch(3);
    RaiseStart(3);
    Engine::Node* gameScreen = world.Root().CreateChild("GameScreen");
    gameScreen->Rect() = Engine::RectTransform::Stretch();
    // Built after the event was raised, the copy has to take the opponent from what the first
    // search left behind, as it gets no start event of its own.
    MatchmakingManager* fading = MatchmakingLayout::Build(gameScreen, true);
    (void)fading;
    world.StepFrame();
    Engine::Node* enemy = gameScreen->Find("MatchMaking/Popup/Window/Enemy/Avatar");
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->GetComponent<Engine::Image>()->SpriteName(), "avatar_3");
    EXPECT_EQ(TextOf(gameScreen, "Enemy/Name"), "Grace");
    EXPECT_EQ(TextOf(gameScreen, "Title"), Services::LocalizationManager::GetLocalizedValue("matchmaking_found"));
}

TEST_F(MatchmakingPopupViewsTest, ThePlayerAndTheOpponentShowTheirOwnAvatars) {
    manager->StartFindMatch(3);
    // No frame is stepped after StartFindMatch, so the picture has to be in place when the call
    // returns.
    EXPECT_EQ(PictureOf("Player"), "avatar_2");

    RaiseStart(3);
    EXPECT_EQ(PictureOf("Enemy"), "avatar_3");
    // Read again after the event, which carries both avatars, to catch a view that fills the wrong
    // side.
    EXPECT_EQ(PictureOf("Player"), "avatar_2");
}

TEST_F(MatchmakingPopupViewsTest, CancellingHidesTheCancelButton) {
    manager->StartFindMatch(3);
    Engine::Node* cancel = popups->Find(MatchmakingLayout::CancelButtonName);
    // Checked first, since a button hidden from the start would also pass the last check.
    ASSERT_TRUE(cancel->ActiveSelf());
    manager->OnCancelBtn();
    EXPECT_FALSE(cancel->ActiveSelf()) << "no second cancel while the popup fades out";
}

} // namespace
} // namespace Quillmere::Menu::Testing
