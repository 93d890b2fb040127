// The Ranks page's leaderboard: fetched once, the top three with their own look, the local player's row with
// the server's rank text, and the pinned copy that follows the row in and out of view, under the list so that
// it covers none of its rows; a title over the list names the page.

#include "tests/client/menu/MenuTestKit.h"

#include "client/menu/leaderboard/LeaderboardLayout.h"
#include "client/menu/leaderboard/LeaderboardScrollViewCurrentItemController.h"
#include "client/menu/leaderboard/PlayerLeaderboardItem.h"
#include "client/menu/leaderboard/PlayerLeaderboardManager.h"
#include "client/ui/Theme.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRaycaster.h"

namespace Quillmere::Menu::Testing {
namespace {

// Drives the leaderboard page on a test canvas, with the server's replies written by hand. SetUp
// stores the local player's details and builds the page; Open then makes the first visit, answers
// its request with a Board and steps a frame, so that the rows are laid out before positions are
// read. This ID links the two sides: it is stored in the preferences and given to the board's row
// at `mine`. The later tests scroll the content and watch whether the pinned copy shows.
constexpr int Me = 77;

class LeaderboardTest : public MenuFixture {
protected:
    void SetUp() override {
        auto& prefs = Engine::Preferences::Shared();
        prefs.SetInt("PlayerID", Me);
        // Name, avatar and trophies differ from what Board gives its players, so a test can tell
        // whether a row was filled from the preferences or from the reply.
        prefs.SetString("Username", "Rowan");
        prefs.SetInt("PlayerAvatar", 2);
        prefs.SetInt("Trophy", 340);
        Engine::Node* page = canvas->CreateChild("Ranks");
        page->Rect() = Engine::RectTransform::Stretch();
        manager = LeaderboardLayout::Build(*page);
        root = page;
        world.StepFrame();
    }

    // `count` players ranked 1..count; the local player at position `mine` (none when negative).
    static Models::GetLeaderboardsResponse Board(int count, int mine, std::string yourRank = "12th") {
        // Positions count from 0 and ranks from 1. Position 1, for example, gets rank 2, the name
        // player1, avatar 1 and score 999.
        Models::PlayersLeaderboard board;
        board.Players.emplace();
        for (int i = 0; i < count; ++i) {
            Models::LeaderboardPlayerInfo player;
            player.Rank = i + 1;
            // The other IDs start at 1000 and cannot collide with the local player's 77.
            player.PlayerID = i == mine ? Me : 1000 + i;
            player.Username = "player" + std::to_string(i);
            player.AvatarID = i % 3;
            player.Score = 1000 - i;
            board.Players->push_back(player);
        }
        // Kept apart from the numeric ranks: the default "12th" matches no row's number, so a
        // label shows which of the two sources it used.
        board.YourRank = std::move(yourRank);
        Models::GetLeaderboardsResponse reply;
        reply.GlobalLeaderboard = board;
        return reply;
    }

    // Meant for the first visit of a test, since it expects exactly one request and answers the
    // one at index 0.
    void Open(const Models::GetLeaderboardsResponse& reply) {
        manager->Initialize();
        ASSERT_EQ(env.sender.Count(), 1);
        ASSERT_NE(env.sender.Request<Models::GetLeaderboardsRequest>(0), nullptr);
        env.sender.Answer(0, reply);
        world.StepFrame();
    }

    // Takes the position, not the rank: Row(9) is the tenth player. A row that was never created
    // makes at() throw.
    PlayerLeaderboardItem* Row(int i) { return manager->Items().at(static_cast<std::size_t>(i)); }
    std::string Label(Engine::TextLabel* label) { return label ? label->Text() : "<none>"; }
    // The space kept free below the last row: 165 when the local player is not in the list, 0 when
    // they are.
    float BottomPadding() {
        return Find(LeaderboardLayout::ContentName)->GetComponent<Engine::LinearLayoutGroup>()->GetPadding().Bottom;
    }
    bool PinnedShown() { return Shown(LeaderboardLayout::PinnedRowName); }
    Engine::ScrollView* Scroll() { return Find(LeaderboardLayout::ListName)->GetComponent<Engine::ScrollView>(); }
    // A positive amount moves the content up and so brings later rows into view.
    void ScrollBy(float dy) {
        Engine::ScrollView* scroll = Scroll();
        const Engine::Vec2 at = scroll->ContentPosition();
        scroll->SetContentPosition({at.x, at.y + dy});
    }

    PlayerLeaderboardManager* manager = nullptr;
};

TEST_F(LeaderboardTest, TheViewWaitsForTheFirstListAndLaterVisitsRedrawTheStoredOne) {
    EXPECT_FALSE(Shown(LeaderboardLayout::ViewName));
    manager->Initialize();
    manager->Initialize(); // a visit before the reply sends nothing and draws nothing
    ASSERT_EQ(env.sender.Count(), 1);
    EXPECT_FALSE(Shown(LeaderboardLayout::ViewName));
    // No frame is stepped before the next check: the reply itself must make the view visible.
    env.sender.Answer(0, Board(5, 4));
    EXPECT_TRUE(Shown(LeaderboardLayout::ViewName));
    // Hiding the rows first proves that the second visit draws them again, from the stored list,
    // as the request count stays at 1.
    manager->HideAllItems();
    manager->Initialize();
    EXPECT_EQ(env.sender.Count(), 1);
    EXPECT_TRUE(Row(4)->IsShown());
}

TEST_F(LeaderboardTest, TheLocalPlayerInSecondPlaceKeepsTheTopLookWithItsHighlight) {
    Open(Board(8, 1));
    const auto& second = Row(1)->GetViews();
    EXPECT_EQ(Label(second.RankLabel), "2");
    EXPECT_EQ(Label(second.NameLabel), "player1");
    EXPECT_EQ(Label(second.TrophyLabel), "999");
    EXPECT_TRUE(second.Highlight->Enabled());
    EXPECT_FALSE(Row(0)->GetViews().Highlight->Enabled());
    EXPECT_EQ(BottomPadding(), 0);
    EXPECT_EQ(manager->Items().size(), 8u);
    EXPECT_EQ(second.Avatar->GetSprite(), Services::AvatarManager::Instance()->GetSpriteByID(1));
}

TEST_F(LeaderboardTest, TheLocalPlayerFurtherDownShowsTheServersRankTextWithTheOwnRowPictures) {
    // Position 9 has the numeric rank 10, so the longer text can only come from the reply's
    // YourRank.
    Open(Board(12, 9, "10 (top 1%)"));
    const auto& mine = Row(9)->GetViews();
    const auto& other = Row(8)->GetViews();
    EXPECT_EQ(Label(mine.RankLabel), "10 (top 1%)");
    EXPECT_EQ(Label(other.RankLabel), "9");
    EXPECT_EQ(mine.Background->SpriteName(), "leaderboard_row_mine");
    EXPECT_EQ(mine.AvatarFrame->SpriteName(), "leaderboard_avatar_frame_mine");
    EXPECT_EQ(other.Background->SpriteName(), "leaderboard_row");
    EXPECT_EQ(BottomPadding(), 0);
}

TEST_F(LeaderboardTest, AnAbsentPlayerSeesThePinnedCopyFromTheStartWithTheirOwnData) {
    // With -1 no row carries the local ID, so name, trophies and avatar must come from the
    // preferences, and only the rank text from the reply.
    Open(Board(5, -1, "5000+"));
    EXPECT_EQ(BottomPadding(), 165);
    EXPECT_TRUE(PinnedShown());
    const auto& pinned = manager->CurrentUserItem()->GetViews();
    EXPECT_EQ(Label(pinned.RankLabel), "5000+");
    EXPECT_EQ(Label(pinned.NameLabel), "Rowan");
    EXPECT_EQ(Label(pinned.TrophyLabel), "340");
    EXPECT_EQ(pinned.Avatar->GetSprite(), Services::AvatarManager::Instance()->GetSpriteByID(2));
}

TEST_F(LeaderboardTest, ThePinnedCopyCoversNoRowAndThePageHasATitle) {
    Open(Board(30, 14));
    ASSERT_TRUE(PinnedShown());
    const auto pinned = Engine::UiRaycaster::ScreenRectOf(*Find(LeaderboardLayout::PinnedRowName));
    const auto list = Engine::UiRaycaster::ScreenRectOf(*Find(LeaderboardLayout::ListName));
    ASSERT_TRUE(pinned && list);
    // Screen y grows upwards, so the copy's upper edge may at most touch the list's lower edge.
    EXPECT_LE(pinned->Max.y, list->Min.y) << "the copy stands under the list, not over its last rows";
    const auto title = Engine::UiRaycaster::ScreenRectOf(*Find("Leaderboard/View/Title"));
    ASSERT_TRUE(title);
    EXPECT_GE(title->Min.y, list->Max.y) << "the title stands over the list";
    EXPECT_FALSE(Find("Leaderboard/View/Title")->GetComponent<Engine::TextLabel>()->Text().empty());
}

TEST_F(LeaderboardTest, AShorterListHidesTheRowsItNoLongerHolds) {
    Open(Board(9, 0));
    // Called directly, because another Initialize would redraw the stored nine players. Rows 4 to
    // 8 are hidden but stay in Items, which keeps its size of 9.
    manager->ShowLeaderboard(*Board(4, 0).GlobalLeaderboard);
    EXPECT_TRUE(Row(3)->IsShown());
    EXPECT_FALSE(Row(4)->IsShown());
    EXPECT_EQ(manager->Items().size(), 9u);
}

TEST_F(LeaderboardTest, ThePinnedCopyFollowsTheOwnRowInAndOutOfView) {
    Open(Board(30, 14));
    ASSERT_TRUE(PinnedShown()); // row 15 lies below the list's lower edge
    // The distance from one row to the next, spacing included. Nine steps lift row 15 to where row
    // 6 stood.
    const float rowStep = LeaderboardLayout::RowHeight + Ui::Theme::RowSpacing;
    // Far enough down that the whole row is inside the list: the copy goes.
    ScrollBy(rowStep * 9);
    EXPECT_FALSE(PinnedShown());
    // A small move back that keeps the row inside changes nothing.
    ScrollBy(-20);
    EXPECT_FALSE(PinnedShown());
    // Back to the top: the row leaves at the bottom and the copy returns.
    ScrollBy(-rowStep * 9);
    EXPECT_TRUE(PinnedShown());
}

TEST_F(LeaderboardTest, MovesOfLessThanOneUnitDoNotCountAsScrolls) {
    Open(Board(30, 14));
    ASSERT_TRUE(PinnedShown());
    // Bring the row's lower edge to half a unit under the list's: still not fully visible.
    const auto row = Engine::UiRaycaster::ScreenRectOf(*Row(14)->GetNode());
    const auto list = Engine::UiRaycaster::ScreenRectOf(*Find(LeaderboardLayout::ListName));
    ASSERT_TRUE(row && list);
    // The difference is how far the row must rise for the lower edges to meet. With the list's
    // edge at 300 and the row's at 100, it moves 199.5 and stops half a unit short.
    ScrollBy(list->Min.y - row->Min.y - 0.5f);
    EXPECT_TRUE(PinnedShown());
    // Two moves of 0.9 units bring it fully inside, but neither is a scroll on its own.
    ScrollBy(0.9f);
    ScrollBy(0.9f);
    EXPECT_TRUE(PinnedShown());
    // The two moves add up to 1.8 and still changed nothing, so each is measured from the position
    // just before it, not from the last counted scroll. This one passes the threshold by itself,
    // and the row's lower edge is then 2.8 units inside (-0.5 + 1.8 + 1.5).
    ScrollBy(1.5f);
    EXPECT_FALSE(PinnedShown());
}

TEST_F(LeaderboardTest, ARowAboveTheViewCountsAsVisible) {
    Open(Board(30, 3));
    EXPECT_FALSE(PinnedShown());
    // Twenty row heights carry the fourth row out over the upper edge. The copy must still stay
    // away, so only a row below the list's lower edge calls for it.
    ScrollBy(LeaderboardLayout::RowHeight * 20);
    auto* controller = Find("Leaderboard/PlayerLeaderboardManager")->GetComponent<LeaderboardScrollViewCurrentItemController>();
    EXPECT_TRUE(controller->IsFullyVisible());
    EXPECT_FALSE(PinnedShown());
}

TEST_F(LeaderboardTest, TheThirdPlaceIsStillATopRow) {
    // Position 2 is the last of the top three. Treated as an ordinary own row it would show "12th"
    // and the own-row background.
    Open(Board(8, 2));
    const auto& third = Row(2)->GetViews();
    EXPECT_EQ(Label(third.RankLabel), "3") << "the top three keep their own rank, not the server's rank text";
    EXPECT_TRUE(third.Highlight->Enabled());
    EXPECT_NE(third.Background->SpriteName(), "leaderboard_row_mine");
}

TEST_F(LeaderboardTest, EveryVisitShowsTheListFromItsTop) {
    Open(Board(30, -1));
    world.StepFrame();
    // 1 is the top of the list and 0 its end.
    Scroll()->SetVerticalNormalizedPosition(0);
    world.StepFrame();
    // Makes sure that the list really left its top; otherwise the last check would pass without
    // the second visit doing anything.
    ASSERT_LT(Scroll()->VerticalNormalizedPosition(), 0.5f);
    manager->Initialize();
    world.StepFrame();
    EXPECT_NEAR(Scroll()->VerticalNormalizedPosition(), 1.0f, 1e-3);
}

} // namespace
} // namespace Quillmere::Menu::Testing
