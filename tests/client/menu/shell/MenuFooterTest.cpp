// The footer: five pages 1080 units apart, buttons and swipes among the first three, and the back key
// that returns to the Lobby before it may ask to quit.

#include "tests/client/menu/MenuTestKit.h"

#include "client/menu/leaderboard/LeaderboardLayout.h"
#include "client/menu/shell/MenuFooterButton.h"
#include "client/menu/shell/MenuFooterLayout.h"
#include "client/menu/shell/MenuFooterManager.h"
#include "client/services/localization/Localize.h"
#include "client/services/popups/BackButtonManager.h"
#include "client/services/popups/DialogPopupManager.h"
#include "client/ui/DialogPopupLayout.h"
#include "engine/input/Input.h"

namespace Quillmere::Menu::Testing {
namespace {

using Engine::Input;

// Builds the footer on the canvas with what it works with: a dialog popup, the leaderboard on page
// 1 and the back key's manager. The Lobby is page 2, the middle of the five.
class MenuFooterTest : public MenuFixture {
protected:
    void SetUp() override {
        Ui::DialogPopupLayout::Build(&world.Root());
        auto result = MenuFooterLayout::Build(*canvas, [this] { ++roadClosed; });
        footer = result.Manager;
        // With a real leaderboard on page 1, opening that page sends a request, which
        // LeaderboardRequests() counts to tell a page change from an ignored press.
        LeaderboardLayout::Build(*result.Pages[1]);
        // The manager needs the footer to send the back key to it, so it is set up after the
        // footer is built.
        world.Root().CreateChild("BackButtonManager")->AddComponent<Services::BackButtonManager>()->SetMenuFooterManager(footer);
        world.StepFrames(2);
    }

    // The strip moves opposite to the page index: it is 0 on the Lobby, positive for earlier pages
    // and negative for later ones.
    float Strip() { return Find(MenuFooterLayout::StripName)->Rect().AnchoredPosition.x; }
    // A failed ASSERT here returns from this helper only and the calling test runs on. The half
    // second outlasts the page's scroll, so the strip is at rest afterwards.
    void Go(int page) {
        ASSERT_TRUE(Click(std::string("Footer/Bar/") + MenuFooterLayout::PageNames[page]));
        world.StepSeconds(0.5);
    }
    // Press and release fall in separate frames, and the distance comes from the release point
    // alone, with no movement sent in between.
    void Swipe(Engine::Vec2 from, Engine::Vec2 to) {
        Input::PointerDown(from);
        world.StepFrame();
        Input::PointerUp(to);
        world.StepFrame();
        world.StepSeconds(0.5);
    }
    std::string DialogKey() {
        Services::DialogPopupManager* dialog = Services::DialogPopupManager::Instance();
        return dialog && dialog->IsActive() ? dialog->GetViews().DialogText->Key() : "<none>";
    }
    int LeaderboardRequests() {
        const auto names = env.sender.TypeNames();
        return static_cast<int>(std::count(names.begin(), names.end(), "GetLeaderboardsRequest"));
    }

    MenuFooterManager* footer = nullptr;
    int roadClosed = 0;
};

TEST_F(MenuFooterTest, TheMenuOpensOnTheLobbyAndEachButtonScrollsToItsPage) {
    EXPECT_EQ(footer->ActivePageIndex(), 2);
    // The distance a swipe has to cover: the 160-unit swipe in the swipe test is too short for it.
    EXPECT_EQ(footer->DragDistance(), 162);
    EXPECT_EQ(Strip(), 0);
    // Each value is (2 - page) * 1080, so page 0 lies at 2160 and page 4 at -2160.
    const float expected[] = {2160, 1080, 0, -1080, -2160};
    // Starts away from the Lobby and never repeats a page, so each press is a real change; the
    // last one returns to the Lobby.
    for (int page : {0, 1, 3, 4, 2}) {
        Go(page);
        EXPECT_EQ(footer->ActivePageIndex(), page);
        EXPECT_FLOAT_EQ(Strip(), expected[page]) << page;
        for (int k = 0; k < 5; ++k) {
            const auto* button = Find(std::string("Footer/Bar/") + MenuFooterLayout::PageNames[k])->GetComponent<MenuFooterButton>();
            EXPECT_EQ(button->IsActive(), k == page) << page << " " << k;
        }
    }
    // An index outside the five pages gives the Lobby's position.
    EXPECT_EQ(MenuFooterManager::PagePosition(7), 0);
}

TEST_F(MenuFooterTest, ThePressedPageButtonAgainDoesNothing) {
    Go(1);
    EXPECT_EQ(LeaderboardRequests(), 1);
    // Taken after the first change, which closes the road too, so that only the later presses are
    // measured.
    const int closed = roadClosed;
    Go(1);
    EXPECT_EQ(LeaderboardRequests(), 1);
    EXPECT_EQ(roadClosed, closed);
    Go(2);
    EXPECT_EQ(roadClosed, closed + 1) << "a page change closes the progression road";
}

// A swipe to the right goes to the lower index. On page 0 it has nowhere to go, and a left swipe
// on the Lobby does not reach page 3, though the buttons do. Both are still logged as swipes,
// whereas one that is too short or mostly vertical logs nothing.
TEST_F(MenuFooterTest, SwipesMoveOnePageAmongTheFirstThree) {
    const Engine::Vec2 middle{540, 960};
    struct Case {
        const char* what;
        int from;
        Engine::Vec2 delta;
        int to;
        const char* logged; // the swipe's log line, or none
    };
    const Case cases[] = {
        {"right swipe", 2, {300, 0}, 1, "Right Swipe"},
        {"right swipe", 1, {300, 40}, 0, "Right Swipe"},
        {"right swipe on the first page", 0, {300, 0}, 0, "Right Swipe"},
        {"left swipe", 0, {-300, 0}, 1, "Left Swipe"},
        {"left swipe on the Lobby", 2, {-300, 0}, 2, "Left Swipe"},
        {"too short", 2, {160, 0}, 2, nullptr},
        {"more vertical than horizontal", 2, {300, -320}, 2, nullptr},
    };
    for (const Case& c : cases) {
        // The cases share one footer, so each first sets its own starting page.
        footer->OnFooterButtonClick(c.from);
        world.StepSeconds(0.5);
        // The log keeps growing across the cases, so each one compares the increase and not the
        // total.
        const int rights = env.Count(Log::Level::Debug, "Right Swipe");
        const int lefts = env.Count(Log::Level::Debug, "Left Swipe");
        Swipe(middle, middle + c.delta);
        EXPECT_EQ(footer->ActivePageIndex(), c.to) << c.what;
        // A std::string must not be built from a null pointer, so a case without a log line
        // becomes an empty string that matches neither name.
        const std::string logged = c.logged ? c.logged : "";
        EXPECT_EQ(env.Count(Log::Level::Debug, "Right Swipe") - rights, logged == "Right Swipe" ? 1 : 0) << c.what;
        EXPECT_EQ(env.Count(Log::Level::Debug, "Left Swipe") - lefts, logged == "Left Swipe" ? 1 : 0) << c.what;
    }
}

TEST_F(MenuFooterTest, ASwipeUnderAShownPopupDoesNothing) {
    Services::DialogPopupManager::Instance()->ShowMessageWithCloseButton("dialog_popup_server_error");
    world.StepFrame();
    // Moves 360 to the right, which would lead to page 1 if no popup were shown.
    Swipe({540, 960}, {900, 960});
    EXPECT_EQ(footer->ActivePageIndex(), 2);
}

// Page 3 is included although swipes cannot reach it. From each page the first press only goes
// back; the quit dialog needs another press, made on the Lobby.
TEST_F(MenuFooterTest, TheBackKeyReturnsToTheLobbyAndOnTheLobbyAsksToQuit) {
    for (int page : {1, 0, 3}) {
        Go(page);
        Input::PressBack();
        world.StepSeconds(0.5);
        EXPECT_EQ(footer->ActivePageIndex(), 2) << page;
        EXPECT_EQ(Strip(), 0);
        EXPECT_EQ(DialogKey(), "<none>");
    }
    Input::PressBack();
    world.StepFrame();
    EXPECT_EQ(DialogKey(), "dialog_popup_quit_game");
}

TEST_F(MenuFooterTest, TheHeadersCoinButtonOpensTheWheelsPage) {
    footer->OnCoinClickedInHeader();
    world.StepSeconds(0.5);
    EXPECT_EQ(footer->ActivePageIndex(), 0);
    EXPECT_EQ(Strip(), 2160);
}

// A page slides in quick and eases into place: most of the way there half-way through the scroll, and
// exactly there at its end.
TEST_F(MenuFooterTest, APageSlidesInFastAndEasesIntoPlace) {
    // Clicks directly, because Go() would wait until the scroll was over.
    ASSERT_TRUE(Click(std::string("Footer/Bar/") + MenuFooterLayout::PageNames[1]));
    const float target = 1080;
    world.StepSeconds(0.2);
    EXPECT_GT(Strip(), target * 0.8f);
    EXPECT_LT(Strip(), target);
    // At 0.45 seconds in all, the strip must stand exactly on the target, with no remainder left
    // by the easing.
    world.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(Strip(), target);
}

// The button of the page that comes up pops past its raised size and settles on it.
TEST_F(MenuFooterTest, TheChosenButtonPopsUpAndSettles) {
    Engine::Node* button = Find(std::string("Footer/Bar/") + MenuFooterLayout::PageNames[1]);
    ASSERT_TRUE(Click(std::string("Footer/Bar/") + MenuFooterLayout::PageNames[1]));
    // The peak lasts only a few frames, so the scale is sampled on each one and the largest kept.
    float highest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        world.StepFrame();
        highest = std::max(highest, button->Scale().x);
    }
    // The margin keeps a button that merely reaches its raised size from passing as one that went
    // beyond it.
    EXPECT_GT(highest, MenuFooterLayout::ButtonActiveScale + 0.01f);
    EXPECT_FLOAT_EQ(button->Scale().x, MenuFooterLayout::ButtonActiveScale);
}

} // namespace
} // namespace Quillmere::Menu::Testing
