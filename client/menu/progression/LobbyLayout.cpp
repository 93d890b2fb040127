/*
 * Builds the lobby under a page: the road card with its progress bar and next prize, and the play
 * and help buttons below it. The nodes that change later are collected in LobbyManager::Views, and
 * LobbyManager::Initialize fills them with the player's progress. The lobby stays inactive until
 * the manager has its views. The button handlers hold the manager's pointer, and the manager sits
 * on the lobby node above them.
 */
#include "client/menu/progression/LobbyLayout.h"

#include "client/menu/common/MenuLayoutKit.h"
#include "client/menu/progression/LobbyManager.h"
#include "client/services/audio/AudioLayout.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/Theme.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"

namespace Quillmere::Menu {
namespace {

namespace Theme = Ui::Theme;
using Engine::Node;
using Engine::RectTransform;
using Engine::Vec2;

} // namespace

LobbyManager* LobbyLayout::Build(Node* page) {
    Node* lobby = page->CreateChild(LobbyName);
    lobby->Rect() = RectTransform::Stretch();
    // Switched off while under construction, so that the manager does not start work before
    // SetViews has given it its nodes.
    lobby->SetActive(false);
    auto* manager = lobby->AddComponent<LobbyManager>();
    LobbyManager::Views views;

    // The road summary: a wide button over the progress bar and the next prize.
    const Vec2 road{Theme::MenuPopupWindow.x, 2 * Theme::WideButtonSize.y + Theme::Margin};
    Node* button = Ui::Panel(lobby, "Road", RectTransform::Centered(road, {0, Theme::ScreenSize.y / 4}), Theme::Picture);
    button->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Theme::RoadCardSprite));
    button->AddComponent<Engine::Button>()->OnClick().Subscribe([manager] { manager->OnRoadBtn(); });
    Services::AudioLayout::AddClickSound(*button);
    // Offsets count from the parent's centre, so half the card's height less half the title's puts
    // the title flush with the top edge. On a card 300 high, a title of 60 is centred at 150 - 30
    // = 120.
    Ui::KeyText(button, "Title", RectTransform::Centered({road.x, Theme::TitleHeight}, {0, road.y / 2 - Theme::TitleHeight / 2}),
                Theme::TitleFont, "lobby_road_button");
    // The bar takes 60% of the card's width and sits 15% left of centre, so it runs from -45% to
    // +15% and leaves the right side to the prize.
    const Vec2 barSize{road.x * 0.6f, Theme::BadgeSize.y};
    views.ProgressFill = MenuLayoutKit::Bar(button, "Bar", RectTransform::Centered(barSize, {-road.x * 0.15f, -20}));
    // Starts empty; LobbyManager::Initialize animates it to the player's share of the goal.
    views.ProgressFill->SetFillAmount(0);
    // Has the same rectangle as the bar, so the numbers lie over it.
    views.ProgressLabel = Ui::Text(button, "Progress", RectTransform::Centered(barSize, {-road.x * 0.15f, -20}), Theme::BodyFont);

    // Centre of the prize column, a third of the card's width right of the middle; the picture
    // goes 60 to its left and the amount 50 to its right.
    const Vec2 prizeAt{road.x * 0.33f, 0};
    Ui::KeyText(button, "NextPrize", RectTransform::Centered({300, 50}, {prizeAt.x, 60}), Theme::CaptionFont, "lobby_next_prize");
    views.CoinPrize = Ui::Panel(button, "CoinPrize", RectTransform::Centered(Theme::BadgeSize, {prizeAt.x - 60, -20}), Theme::Text);
    views.CoinPrize->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite("coin"));
    // Lets taps through to the road button underneath; the other pictures on the card do the same.
    views.CoinPrize->GetComponent<Engine::Image>()->SetRaycastTarget(false);
    views.BoosterPrizeView = lobby->CreateChild("BoosterPrize");
    views.BoosterPrizeView->SetParent(button);
    // Same place and size as the coin, because LobbyManager::Initialize shows one or the other.
    // The rectangle is set after the move to the card, whose centre it is measured from.
    views.BoosterPrizeView->Rect() = RectTransform::Centered(Theme::BadgeSize, {prizeAt.x - 60, -20});
    views.BoosterPrizePicture = Ui::Panel(views.BoosterPrizeView, "Picture", RectTransform::Stretch(), Theme::Text)
                                    ->GetComponent<Engine::Image>();
    views.BoosterPrizePicture->SetRaycastTarget(false);
    // Shown once the road tells which booster comes next; until then it would be an empty white square.
    views.BoosterPrizeView->SetActive(false);
    views.PrizeLabel = Ui::Text(button, "Prize", RectTransform::Centered(Theme::AmountLabelSize, {prizeAt.x + 50, -20}), Theme::BodyFont);
    views.PrizeLabel->SetColor(Theme::Gold);
    // Lies exactly over the first prize label, so both must be given the same text.
    views.SecondPrizeLabel = Ui::Text(button, "PrizeShadow", RectTransform::Centered(Theme::AmountLabelSize, {prizeAt.x + 50, -20}), Theme::BodyFont);
    views.SecondPrizeLabel->SetColor(Theme::Gold);
    views.ClaimBadge = Ui::Panel(button, "ClaimBadge", RectTransform::Centered(Theme::SmallIconSize, {road.x / 2 - 30, road.y / 2 - 30}),
                                 Theme::DangerButton);
    views.ClaimBadge->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Theme::RoundButtonSprite));
    views.ClaimBadge->GetComponent<Engine::Image>()->SetRaycastTarget(false);
    Ui::Text(views.ClaimBadge, "Label", RectTransform::Stretch(), Theme::BodyFont)->SetText("!");
    // Hidden until LobbyManager::Initialize finds a milestone ready to claim.
    views.ClaimBadge->SetActive(false);
    // Comes after the card's last child, so that the whole row is there to be mirrored; add new
    // children above this call.
    Ui::MirrorRowInFarsi(button);

    Ui::TextButton(lobby, "PlayButton", RectTransform::Centered(Theme::WideButtonSize, {0, -Theme::ScreenSize.y / 8}),
                   "lobby_boosters_button", [manager] { manager->OnPlayBtn(); }, Theme::TitleFont);
    // Centred one wide button and a margin below the play button, which leaves a gap of the margin
    // plus half the difference between the two heights.
    Ui::TextButton(lobby, "HelpButton",
                   RectTransform::Centered(Theme::ButtonSize, {0, -Theme::ScreenSize.y / 8 - Theme::WideButtonSize.y - Theme::Margin}),
                   "lobby_help_button", [manager] { manager->OnTutorialBtn(); }, Theme::ButtonFont, Theme::SecondaryButton);

    // Settings, Tutorial, Boosters and Road are not filled in here; LobbyManager looks for those
    // itself when it needs them.
    manager->SetViews(views);
    lobby->SetActive(true);
    return manager;
}

} // namespace Quillmere::Menu
