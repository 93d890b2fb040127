/*
 * Assembles the node trees of the two popups in code and returns each one closed. Both follow the
 * same order: a holder that carries the popup component, a frame inside it, a container for the
 * entries, an inactive entry template under the holder, then SetViews to connect them. The popups
 * later clone their template into the container, so whatever is set on the template here shows up
 * in each entry. Opening is left to each popup's Initialize, which activates the frame.
 */
#include "client/menu/progression/ProgressionLayout.h"

#include "client/menu/common/MenuLayoutKit.h"
#include "client/menu/common/RewardRow.h"
#include "client/menu/progression/ProgressionItem.h"
#include "client/menu/progression/ProgressionPopup.h"
#include "client/menu/progression/RewardPopup.h"
#include "client/menu/progression/RewardPopupItem.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/PopupFrame.h"
#include "client/ui/Theme.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"

namespace Quillmere::Menu {
namespace {

namespace Theme = Ui::Theme;
using Engine::Node;
using Engine::RectTransform;
using Engine::Vec2;

// Builds the card that ProgressionPopup::Initialize clones for each milestone. Texts and amounts
// that depend on the milestone are left for ProgressionItem::Initialize to fill in.
Node* ItemTemplate(Node* parent) {
    const Vec2 size = Theme::RoadItemSize;
    Node* root = Ui::Panel(parent, "ItemTemplate", RectTransform::Centered(size), Theme::Card);
    root->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Theme::PanelSprite));
    // The card's background images take no raycasts, so they do not catch presses meant for what
    // lies around or behind them.
    root->GetComponent<Engine::Image>()->SetRaycastTarget(false);
    ProgressionItem::Views views;
    views.ClaimedBackground = Ui::Panel(root, "ClaimedBackground", RectTransform::Stretch(), Theme::ClaimedTint);
    views.ClaimedBackground->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Theme::PanelSprite));
    views.ClaimedBackground->GetComponent<Engine::Image>()->SetRaycastTarget(false);

    // The bar segment runs down the left edge, from this milestone to the one below.
    RectTransform bar = RectTransform::Centered({Theme::Margin, size.y + Theme::CardSpacing}, {-size.x / 2 + Theme::Margin, 0});
    // The bar is taller than the card by one list spacing and centred on it, so it reaches half a
    // gap past the top and bottom edges and meets the segments of its neighbours.
    views.BarFill = MenuLayoutKit::Bar(root, "Bar", bar);
    views.BarFill->SetFillMethod(Engine::Image::FillMethod::Vertical);
    auto* trophy = Ui::Panel(root, "Trophy", RectTransform::Centered(Theme::SmallIconSize, {-size.x / 2 + 130, 30}), Theme::Text)
                       ->GetComponent<Engine::Image>();
    trophy->SetSprite(Engine::MakeSprite("trophy"));
    trophy->SetRaycastTarget(false);
    views.RequiredTrophyLabel = Ui::Text(root, "RequiredTrophy", RectTransform::Centered(Theme::AmountLabelSize, {-size.x / 2 + 130, -40}),
                                         Theme::BodyFont);
    views.Reward = RewardRow::Build(root, "Reward", RectTransform::Centered(Theme::RewardRowSize, {-20, 0}));

    // Puts the right edge one margin inside the card. With a card 900 wide, a button 200 wide and
    // a margin of 20, the centre is at 450 - 100 - 20 = 330 and the edge at 430. Button, lock and
    // claimed text can share this rectangle because ProgressionItem shows at most one of them at a
    // time.
    const RectTransform right = RectTransform::Centered(Theme::CardButtonSize, {size.x / 2 - Theme::CardButtonSize.x / 2 - Theme::Margin, 0});
    // No click handler is given, since ProgressionItem::Awake subscribes one for each copy.
    views.ClaimButton = Ui::TextButton(root, ProgressionLayout::ItemClaimButton, right, "progression_claim_button", nullptr,
                                       Theme::CompactButtonFont);
    views.Lock = Ui::KeyText(root, "Lock", right, Theme::SmallFont, "booster_locked")->GetNode();
    views.AlreadyClaimed = Ui::KeyText(root, "Claimed", right, Theme::SmallFont, "progression_claimed")->GetNode();

    // The road reads from the right in Farsi: the bar and the milestone there, the claim on the left.
    for (Node* placed : {views.BarFill->GetNode()->Parent(), trophy->GetNode(), views.RequiredTrophyLabel->GetNode(),
                         views.Reward.Root, views.ClaimButton, views.Lock, views.AlreadyClaimed})
        Ui::MirrorInFarsi(placed);

    // Hidden before the component is added, so that it first wakes with its views, in each copy.
    root->SetActive(false);
    auto* item = root->AddComponent<ProgressionItem>();
    item->SetViews(views);
    return root;
}

// The row doubles as the entry's root: RewardPopupItem shows or hides itself through the same Root
// that is deactivated here.
Node* RewardItemTemplate(Node* parent) {
    RewardRow row = RewardRow::Build(parent, "ItemTemplate", RectTransform::Centered(Theme::RewardRowSize));
    row.Root->AddComponent<RewardPopupItem>()->SetViews(row);
    row.Root->SetActive(false);
    return row.Root;
}

} // namespace

// The popup component sits on the holder, not on the frame, so deactivating the frame closes the
// window without deactivating the component's own node.
ProgressionPopup* ProgressionLayout::Build(Node* popups) {
    Node* holder = MenuLayoutKit::PopupHolder(popups, "ProgressionRoad", MenuLayoutKit::ScreenPopupOrder);
    auto* road = holder->AddComponent<ProgressionPopup>();
    Ui::PopupFrameOptions options;
    options.WindowSize = Theme::MenuPopupWindow;
    options.TitleKey = "progression_title";
    options.OnClose = [road] { road->OnBackButtonClick(); };
    Ui::PopupFrame frame = Ui::PopupFrame::Build(holder, "Popup", road, options);
    // The road opens over the pages only: its backdrop ends at the header and the footer, so that a footer
    // button or the side-menu button stays pressable and closes it.
    frame.Root->Rect() = MenuLayoutKit::PageArea();
    const Vec2 window = frame.WindowSize;
    // The list fills the window from the title inset down to one margin above the bottom. With a
    // window 1000 high, an inset of 150 and a margin of 50, the height is 800 and the centre 500 -
    // 150 - 400 = -50, so the list spans 350 down to -450.
    const float height = window.y - Theme::BodyInsetUnderTitle - Theme::Margin;
    MenuLayoutKit::ScrollList list = MenuLayoutKit::VerticalList(frame.Window, "List",
        RectTransform::Centered({frame.InnerWidth(), height}, {0, window.y / 2 - Theme::BodyInsetUnderTitle - height / 2}),
        Theme::RoadItemSize, Theme::CardSpacing, 1, true);
    ProgressionPopup::Views views;
    // Parented to the holder and not to the list content, so the template never counts as one of
    // the milestones.
    views.ItemTemplate = ItemTemplate(holder);
    views.ListContainer = list.Content;
    views.List = list.View;
    road->SetViews(views);
    frame.Root->SetActive(false);
    return road;
}

RewardPopup* ProgressionLayout::BuildRewardPopup(Node* popups) {
    Node* holder = MenuLayoutKit::PopupHolder(popups, "RewardPopup", MenuLayoutKit::RewardPopupOrder);
    auto* popup = holder->AddComponent<RewardPopup>();
    Ui::PopupFrameOptions options;
    options.WindowSize = Theme::PopupWindow;
    options.TitleKey = "reward_popup_title";
    // Closing without claiming would skip the credit, which happens in the claim button's handler,
    // so the frame gets no close button. RewardPopup ignores the back key for the same reason.
    options.CloseButton = false;
    Ui::PopupFrame frame = Ui::PopupFrame::Build(holder, "Popup", popup, options);
    Node* items = frame.Window->CreateChild("Items");
    items->Rect() = frame.BodyRect(Theme::RewardRowSize.y);
    auto* row = items->AddComponent<Engine::LinearLayoutGroup>(Engine::LinearLayoutGroup::Axis::Horizontal);
    row->SetSpacing(Theme::CardSpacing);
    // Centres the visible entries, whose number changes from reward to reward.
    row->SetChildAlignment(Engine::ChildAlignment::MiddleCenter);
    Ui::TextButton(frame.Window, "ClaimButton", frame.ButtonRect(Theme::ButtonSize), "reward_popup_claim_button",
                   [popup] { popup->OnClaimButtonClick(); });
    RewardPopup::Views views;
    views.ItemTemplate = RewardItemTemplate(holder);
    views.ItemContainer = items;
    popup->SetViews(views);
    frame.Root->SetActive(false);
    return popup;
}

} // namespace Quillmere::Menu
