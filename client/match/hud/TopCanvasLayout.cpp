#include "client/match/hud/TopCanvasLayout.h"

#include "client/match/controller/BoardKit.h"
#include "client/match/hud/EndGameWinodw.h"
#include "client/match/hud/TopCanvas.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/Theme.h"
#include "engine/animation/Animator.h"
#include "engine/scene/DrawLayer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace Quillmere::Match {
namespace {

namespace Layout = Ui;
using Engine::RectTransform;
using Engine::Vec2;

// A row of the result window: a label and its value; returns the value's label.
Engine::TextLabel* Row(Engine::Node* window, const char* name, float y, const char* labelKey, Engine::Node*& row) {
    // The row goes back to the caller through the reference, so the whole line can be reached as
    // well as its value, and pictures can be added to it.
    row = window->CreateChild(name);
    // The row runs from -350 to 350. The label covers -280 to 50 and the value 95 to 345, while
    // the booster frame added later ends at -285, just left of the label.
    row->Rect() = RectTransform::Centered({700, 80}, {0, y});
    // Clear of the picture a row may carry at its left end (the lost booster's).
    Engine::TextLabel* label =
        Layout::KeyText(row, "Label", RectTransform::Centered({330, 80}, {-115, 0}), Ui::Theme::SmallFont, labelKey);
    Engine::TextLabel* value = Layout::Text(row, "Value", RectTransform::Centered({250, 80}, {220, 0}), Ui::Theme::BodyFont);
    // Read from the right in Farsi.
    Layout::MirrorInFarsi(label->GetNode());
    Layout::MirrorInFarsi(value->GetNode());
    return value;
}

// Relies on Layout::Panel putting an Image on its node. No sprite is chosen here; that is left to
// the code holding the pointer.
Engine::Image* Picture(Engine::Node* parent, const char* name, Vec2 size, Vec2 at) {
    return Layout::Panel(parent, name, RectTransform::Centered(size, at), Ui::Theme::Picture)->GetComponent<Engine::Image>();
}

// The canvas component is added last, so that its views are complete before it wakes; the buttons find it on
// the canvas node when pressed (the node owns them, so it outlives every press).
void OnCanvas(Engine::Node* canvasNode, void (TopCanvas::*action)()) {
    // A press that finds no component is ignored.
    if (auto* canvas = canvasNode->GetComponent<TopCanvas>())
        (canvas->*action)();
}

EndGameWinodw* BuildEndWindow(Engine::Node* canvasNode) {
    Engine::Node* root = Layout::Panel(canvasNode, "EndGameWindow", RectTransform::Stretch(), Ui::Theme::Backdrop);
    Engine::Node* window = Layout::Panel(root, "Window", RectTransform::Centered({900, 1200}), Ui::Theme::Picture);
    EndGameWinodw::Views views;
    views.windowImg = window->GetComponent<Engine::Image>();
    views.ribbonImg = Picture(window, "Ribbon", {800, 160}, {0, 520});
    views.resultTxt = Layout::Text(window, "Result", RectTransform::Centered({700, 120}, {0, 520}), Ui::Theme::HeadlineFont);
    // The result stands on a bright ribbon of any of three colours; its outline keeps it readable on each.
    Layout::Outlined(views.resultTxt);
    views.avatarImgL = Picture(window, "AvatarFrameL", {220, 220}, {-220, 300});
    views.avatarImgR = Picture(window, "AvatarFrameR", {220, 220}, {220, 300});
    views.playerAvatar = Picture(window, "PlayerAvatar", {180, 180}, {-220, 300});
    views.enemyAvatar = Picture(window, "EnemyAvatar", {180, 180}, {220, 300});
    views.name1Txt = Layout::Text(window, "Name1", RectTransform::Centered({380, 70}, {-220, 150}), Ui::Theme::SmallFont);
    views.name2Txt = Layout::Text(window, "Name2", RectTransform::Centered({380, 70}, {220, 150}), Ui::Theme::SmallFont);
    views.health1Txt = Layout::Text(window, "Health1", RectTransform::Centered({380, 70}, {-220, 70}), Ui::Theme::BodyFont);
    views.health2Txt = Layout::Text(window, "Health2", RectTransform::Centered({380, 70}, {220, 70}), Ui::Theme::BodyFont);
    views.coinChangeText = Row(window, "CoinRow", -60, "gameplay_result_coins", views.coinChangeRow);
    views.trophyChangeText = Row(window, "TrophyRow", -160, "gameplay_result_trophies", views.trophyChangeRow);
    views.boosterLoseText = Row(window, "BoosterRow", -260, "gameplay_result_booster_lost", views.boosterLoseRow);
    views.boosterFrameImage = Picture(views.boosterLoseRow, "BoosterFrame", {90, 90}, {-330, 0});
    views.boosterImage = Picture(views.boosterLoseRow, "Booster", {80, 80}, {-330, 0});
    Layout::MirrorInFarsi(views.boosterFrameImage->GetNode());
    Layout::MirrorInFarsi(views.boosterImage->GetNode());
    // Until the window is filled in with the booster that was lost.
    views.boosterFrameImage->SetSprite(Engine::MakeSprite("frame_common"));
    views.boosterImage->SetSprite(Engine::MakeSprite("booster_inactive"));
    for (auto [sprite, name] : {std::pair{&views.winSprite, "result_window_win"}, {&views.loseSprite, "result_window_lose"},
             {&views.drawSprite, "result_window_draw"}, {&views.ribbonWinSprite, "result_ribbon_win"},
             {&views.ribbonLoseSprite, "result_ribbon_lose"}, {&views.ribbonDrawSprite, "result_ribbon_draw"},
             {&views.avatarWinSprite, "result_avatar_win"}, {&views.avatarLoseSprite, "result_avatar_lose"},
             {&views.avatarDrawSprite, "result_avatar_draw"}})
        *sprite = Engine::MakeSprite(name);
    // Continue and replay share the window's foot, continue on the reading side's end.
    views.closeButton = Layout::TextButton(window, "CloseButton", RectTransform::Centered(Ui::Theme::RowButtonSize, {Ui::Theme::RowButtonX, -480}),
        "gameplay_result_continue_button", [canvasNode] { OnCanvas(canvasNode, &TopCanvas::CloseBtn); });
    views.replayButton = Layout::TextButton(window, "ReplayButton", RectTransform::Centered(Ui::Theme::RowButtonSize, {-Ui::Theme::RowButtonX, -480}),
        "gameplay_result_replay_button", [root] {
            if (auto* endWindow = root->GetComponent<EndGameWinodw>())
                endWindow->OnReplayBtn();
        }, Ui::Theme::ButtonFont, Ui::Theme::SecondaryButton);
    Layout::MirrorInFarsi(views.closeButton);
    Layout::MirrorInFarsi(views.replayButton);
    auto* animator = root->AddComponent<Engine::Animator>();
    BoardKit::State(*animator, EndGameWinodw::OutroState, TopCanvasLayout::OutroSeconds);
    views.animator = animator;
    auto* component = root->AddComponent<EndGameWinodw>();
    component->SetViews(views);
    root->SetActive(false);
    return component;
}

// The banners stand just above the band between the halves. The last seconds' digits stand above them:
// the 10-second banner stays up for the first digit, and the two must not be drawn over each other.
constexpr Engine::Vec2 BannerSize{1000, 220};
constexpr float BannerY = 200;
constexpr Engine::Vec2 CountDownSize{300, 300};
constexpr float CountDownY = BannerY + BannerSize.y / 2 + CountDownSize.y / 2 + 30;

Engine::Node* Banner(Engine::Node* canvas, const char* name, const char* key, const char* sprite) {
    Engine::Node* banner = Layout::Panel(canvas, name, RectTransform::Centered(BannerSize, {0, BannerY}), Ui::Theme::Picture);
    banner->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(sprite));
    Layout::Outlined(Layout::KeyText(banner, "Text", RectTransform::Stretch(), Ui::Theme::HeadlineFont, key));
    banner->SetActive(false);
    return banner;
}

} // namespace

TopCanvasLayout::Built TopCanvasLayout::Build(Engine::Node& screenRoot, int sortingOrder) {
    Engine::Node* canvasNode = screenRoot.CreateChild(CanvasName);
    canvasNode->Rect() = RectTransform::Stretch();
    canvasNode->AddComponent<Engine::DrawLayer>(sortingOrder);

    Built built;
    // The clock and the two buttons sit in the band between the halves, clear of both HUDs.
    // The clock counts whole seconds; a clock face and a caption say what the number is.
    Engine::Node* clock = Layout::Panel(canvasNode, "Clock", RectTransform::Centered(Ui::Theme::MatchClockSize), Ui::Theme::Panel);
    clock->GetComponent<Engine::Image>()->SetRaycastTarget(false);
    auto* clockIcon = Layout::Panel(clock, "Icon", RectTransform::Centered(Ui::Theme::MatchClockIconSize,
        {-Ui::Theme::MatchClockSize.x / 2 + Ui::Theme::MatchClockIconSize.x / 2 + Ui::Theme::CardInset, 8}), Ui::Theme::Picture)
                          ->GetComponent<Engine::Image>();
    clockIcon->SetSprite(Engine::MakeSprite(Ui::Theme::ClockSprite));
    clockIcon->SetRaycastTarget(false);
    built.timerText = Layout::Text(canvasNode, "Timer", RectTransform::Centered({160, 70}, {20, 8}), Ui::Theme::TitleFont);
    Layout::KeyText(canvasNode, "TimerCaption", RectTransform::Centered({Ui::Theme::MatchClockSize.x, 36}, {0, -30}),
        Ui::Theme::CaptionFont - 8, "gameplay_seconds_left");
    TopCanvas::Views views;
    views._startAnim = Banner(canvasNode, "StartBanner", "gameplay_start_banner", "banner_start");
    views._30SecAnim = Banner(canvasNode, "Banner30", "gameplay_30_seconds", "banner_30");
    views._10secAnim = Banner(canvasNode, "Banner10", "gameplay_10_seconds", "banner_10");
    views._endAnim = Banner(canvasNode, "EndBanner", "gameplay_time_up", "banner_end");
    // Above the band, so that the digits never cover the clock.
    views._countDownTxt = Layout::Text(canvasNode, "CountDown", RectTransform::Centered(CountDownSize, {0, CountDownY}), 200);
    Layout::Outlined(views._countDownTxt); // the digits stand on the board's grass and tiles
    views._countDownTxt->GetNode()->SetActive(false);

    // The two buttons beside the clock are a row like any other: in Farsi giving up stands on the right.
    Layout::MirrorInFarsi(Layout::TextButton(canvasNode, "ResignButton", RectTransform::Centered({220, 90}, {-300, 0}),
        "gameplay_resign_button", [canvasNode] { OnCanvas(canvasNode, &TopCanvas::ResignBtn); }, Ui::Theme::SmallFont));
    Layout::MirrorInFarsi(Layout::TextButton(canvasNode, "TreesButton", RectTransform::Centered({220, 90}, {300, 0}),
        "gameplay_trees_button", [canvasNode] { OnCanvas(canvasNode, &TopCanvas::OnToggleTreesBtn); }, Ui::Theme::SmallFont));
    views.endWindow = BuildEndWindow(canvasNode);

    built.canvas = canvasNode->AddComponent<TopCanvas>();
    built.canvas->SetViews(views);
    return built;
}

} // namespace Quillmere::Match
