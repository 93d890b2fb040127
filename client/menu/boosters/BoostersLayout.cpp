/*
 * Builds the booster collection screen in code: the window with its coin counter and scrolling
 * list, a hidden card template, and the batch, advert and info popups. Each builder creates its
 * nodes, collects the ones needed at run time in a Views struct, and hands that over at the end
 * through SetViews or Finish, when its pointers are filled. Build wires the parts together and
 * returns the manager. Centred rectangles are placed by offsets from the parent's middle, with y
 * growing upwards, and most sizes come from Theme, so neighbouring parts are computed from each
 * other.
 */
#include "client/menu/boosters/BoostersLayout.h"

#include "client/account/time/Timer.h"
#include "client/menu/boosters/Booster.h"
#include "client/menu/boosters/BoosterInfoPopup.h"
#include "client/menu/boosters/BoostersMenuManager.h"
#include "client/menu/boosters/BuyBoosterBatchPopup.h"
#include "client/menu/boosters/GetBoosterFromAdPopup.h"
#include "client/menu/common/CoinCounter.h"
#include "client/menu/common/MenuLayoutKit.h"
#include "client/services/audio/AudioLayout.h"
#include "client/services/localization/Localize.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/PopupFrame.h"
#include "client/ui/Theme.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"

#include <string>

namespace Quillmere::Menu {
namespace {

namespace Theme = Ui::Theme;
using Engine::Node;
using Engine::RectTransform;
using Engine::Vec2;

// A card shows the die that charges its booster: one picture per face.
constexpr int DieFaces = 6;

// For labels made by Ui::KeyText, where the views keep the Localize and not the label. The card's
// timer label is made by Ui::Text instead and has its Localize added by hand.
Services::Localize* LocalizeOf(Engine::TextLabel* label) {
    return label->GetNode()->GetComponent<Services::Localize>();
}

// A small badge in a corner of the card: a coloured panel with a label.
Node* Badge(Node* card, const char* name, Vec2 position, Engine::Color color, Engine::TextLabel** label) {
    Node* badge = Ui::Panel(card, name, RectTransform::Centered(Theme::BadgeSize, position), color);
    badge->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Theme::ButtonSprite));
    // The badge lies over the card, which is itself a button; without this it would take taps
    // meant for the card.
    badge->GetComponent<Engine::Image>()->SetRaycastTarget(false);
    // A null `label` asks for a badge without text, as the dice badge does.
    if (label) {
        // The one badge with a number is the gold stock badge: its number is dark.
        *label = Ui::Text(badge, "Label", RectTransform::Stretch(), Theme::SmallFont);
        (*label)->SetColor(Theme::DarkText);
    }
    return badge;
}

// A coin or trophy picture with an amount, along the card's bottom edge.
Node* Tag(Node* card, const char* name, const char* sprite, float y, Engine::TextLabel** label) {
    // As wide as the card less an inset on both sides: a 300 wide card with an inset of 10 gives a
    // tag of 280.
    const Vec2 size{Theme::BoosterCardSize.x - 2 * Theme::CardInset, Theme::BadgeSize.y};
    Node* tag = Ui::Panel(card, name, RectTransform::Centered(size, {0, y}), Theme::Panel);
    tag->GetComponent<Engine::Image>()->SetRaycastTarget(false);
    // A square as high as the tag, flush with its left end; the amount fills the rest. In a 280 by
    // 40 tag the icon is centred at -120 and ends at -100, and the amount, 240 wide and centred at
    // 20, runs from -100 to 140.
    const Vec2 icon{size.y, size.y};
    auto* picture = Ui::Panel(tag, "Icon", RectTransform::Centered(icon, {-size.x / 2 + icon.x / 2, 0}), Theme::Text)
                        ->GetComponent<Engine::Image>();
    picture->SetSprite(Engine::MakeSprite(sprite));
    picture->SetRaycastTarget(false);
    *label = Ui::Text(tag, "Amount", RectTransform::Centered({size.x - icon.x, size.y}, {icon.x / 2, 0}), Theme::SmallFont);
    (*label)->SetColor(Theme::Gold);
    // Comes after the icon and the amount are placed, so that the row to mirror is complete.
    Ui::MirrorRowInFarsi(tag);
    return tag;
}

// Makes the card that the collection's cards are copied from. Booster's copy constructor passes
// the views on, so whatever a card needs at run time has to be in `views` before the end.
Node* CardTemplate(Node* parent) {
    const Vec2 card = Theme::BoosterCardSize;
    Node* root = Ui::Panel(parent, "CardTemplate", RectTransform::Centered(card), Theme::Card);
    root->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Theme::PanelSprite));
    // The whole card is the tap target for selection: Booster::Awake looks for a Button on this
    // very node.
    root->AddComponent<Engine::Button>();
    Services::AudioLayout::AddClickSound(*root);
    Booster::Views views;
    views.Root = root;
    const float top = card.y / 2;
    // The corner badges stand inside the card's rim.
    const float badgeTop = top - Theme::CardInset;
    // Puts the badge's outer edge one inset from the card's side: card 300, inset 10 and badge 60
    // give 110, so the edge is at 140 of 150. The dice badge uses the same distance on the left.
    const float badgeSide = card.x / 2 - Theme::CardInset - Theme::BadgeSize.x / 2;
    views.Picture = BoosterPicture::Build(root, "Picture",
        RectTransform::Centered(Theme::BoosterPictureSize, {0, top - Theme::CardInset - Theme::BoosterPictureSize.y / 2}));
    views.StockBadge = Badge(root, BoostersLayout::CardStockBadge,
        {badgeSide, badgeTop - Theme::BadgeSize.y / 2}, Theme::Accent, &views.StockLabel);
    views.DiceBadge = Badge(root, BoostersLayout::CardDiceBadge,
        {-badgeSide, badgeTop - Theme::BadgeSize.y / 2}, Theme::Window, nullptr);
    // The die is 16 smaller than the badge each way and raised by 3, which leaves 5 above it and
    // 11 below.
    views.DicePicture = Ui::Panel(views.DiceBadge, "Die", RectTransform::Centered(Theme::BadgeSize - Engine::Vec2{16, 16}, {0, 3}),
                                  Theme::Text)->GetComponent<Engine::Image>();
    views.DicePicture->SetPreserveAspect(true);
    views.DicePicture->SetRaycastTarget(false);

    // Centre height of the lowest row: a card 400 high with an inset of 10 and a badge height of
    // 40 gives -200 + 10 + 20 = -170.
    const float lower = -card.y / 2 + Theme::CardInset + Theme::BadgeSize.y / 2;
    // The price and trophy tags can share one place because Booster::Initialize turns on the price
    // for an unlocked card and the trophies for a locked one.
    views.PriceTag = Tag(root, BoostersLayout::CardPriceTag, "coin", lower, &views.PriceLabel);
    views.UnlockTag = Tag(root, BoostersLayout::CardUnlockTag, "trophy", lower, &views.UnlockLabel);

    // The next row up, from centre to centre: half the lower row, the spacing, then half a button.
    // With -170, a badge height of 40, spacing 8 and a button height of 50 this is -117.
    const float buttonRow = lower + Theme::BadgeSize.y / 2 + Theme::RowSpacing + Theme::CardButtonSize.y / 2;
    // Play and the info button share the row side by side, Play on the side the text starts from.
    const float rowWidth = card.x - 2 * Theme::CardInset;
    // What the info button and one gap leave over. In a 280 wide row with an info button of 50 and
    // a gap of 10, Play is 220 wide and runs from -140 to 80, and the info button from 90 to 140.
    const float playWidth = rowWidth - Theme::CardInfoButtonSize.x - Theme::CardInset;
    // No action is given here because listeners do not come along with a copy; each card binds its
    // own in Booster::Awake.
    views.PlayButton = Ui::TextButton(root, BoostersLayout::CardPlayButton,
        RectTransform::Centered({playWidth, Theme::CardButtonSize.y}, {-rowWidth / 2 + playWidth / 2, buttonRow}),
        "booster_play_button", nullptr, Theme::CompactButtonFont);
    views.BatchButton = Ui::TextButton(root, BoostersLayout::CardBatchButton,
        RectTransform::Centered(Theme::CardButtonSize, {0, lower}), "booster_buy_button", nullptr,
        Theme::CompactButtonFont, Theme::SecondaryButton);
    views.InfoButton = Ui::Panel(root, BoostersLayout::CardInfoButton,
        RectTransform::Centered(Theme::CardInfoButtonSize, {rowWidth / 2 - Theme::CardInfoButtonSize.x / 2, buttonRow}),
        Theme::SecondaryButton);
    views.InfoButton->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Theme::RoundButtonSprite));
    // Needed for Booster::Awake to find something to subscribe to, as this node starts as a plain
    // panel and not a text button.
    views.InfoButton->AddComponent<Engine::Button>();
    Services::AudioLayout::AddClickSound(*views.InfoButton);
    Ui::Text(views.InfoButton, "Label", RectTransform::Stretch(), Theme::SmallFont)->SetText("i");
    for (Node* placed : {views.PlayButton, views.InfoButton})
        Ui::MirrorInFarsi(placed);

    Engine::TextLabel* timerLabel = Ui::Text(root, BoostersLayout::CardFreeTimer,
        RectTransform::Centered({card.x, Theme::SmallFont}, {0, buttonRow}), Theme::CaptionFont);
    auto* timerText = timerLabel->GetNode()->AddComponent<Services::Localize>();
    // Sits on the card's root and not on the label it drives, so hiding the label leaves the
    // timer's own node active.
    views.FreeBoosterTimer = root->AddComponent<Account::Timer>();
    views.FreeBoosterTimer->SetTimerView(timerLabel->GetNode());
    views.FreeBoosterTimer->SetRemainingTimeLocalize(timerText);
    timerLabel->GetNode()->SetActive(false);

    // The corner badges swap corners in Farsi, like every row.
    Ui::MirrorRowInFarsi(root);
    auto* booster = root->AddComponent<Booster>();
    // Comes after the last view is filled in, since SetViews puts the struct through RequireViews.
    booster->SetViews(views);
    // The template itself stays out of sight; Booster::Initialize turns on the root of a card once
    // it is bound to an entry.
    root->SetActive(false);
    return root;
}

// One of the collection's small popups: a window of `size` titled `titleKey`, over the collection.
template <class T>
Ui::HeldPopup<T> SubPopup(Node* parent, const char* name, Vec2 size, const char* titleKey) {
    Ui::PopupFrameOptions options;
    options.WindowSize = size;
    options.TitleKey = titleKey;
    return Ui::PopupFrame::BuildHeld<T>(parent, name, MenuLayoutKit::SubPopupOrder, options);
}

BuyBoosterBatchPopup* BuildBatchPopup(Node* parent) {
    const auto held = SubPopup<BuyBoosterBatchPopup>(parent, "BuyBoosterBatch", Theme::PopupWindow, "booster_batch_title");
    // The popup object already exists at this point, before its views do, which lets the button
    // handler below capture it.
    BuyBoosterBatchPopup* popup = held.Popup;
    const Ui::PopupFrame& frame = held.Frame;
    BuyBoosterBatchPopup::Views views;
    views.Picture = BoosterPicture::Build(frame.Window, "Picture", RectTransform::Centered(Theme::BoosterPictureSize, Theme::Boosters::BatchPicturePosition));
    views.AmountLabel = Ui::Text(frame.Window, "Amount", RectTransform::Centered(Theme::Boosters::BatchAmountSize, Theme::Boosters::BatchAmountPosition), Theme::TitleFont);
    // Only the counter's label goes into the views; the rest of it needs no later access.
    CoinCounter price = CoinCounter::Build(frame.Window, "Price", RectTransform::Centered(Theme::Boosters::BatchPriceSize, Theme::Boosters::BatchPricePosition));
    views.PriceLabel = price.Label;
    Ui::TextButton(frame.Window, "BuyButton", frame.ButtonRect(Theme::ButtonSize), "booster_buy_button",
                   [popup] { popup->OnBuyButtonClick(); });
    Ui::MirrorRowInFarsi(frame.Window);
    return held.Finish(views);
}

GetBoosterFromAdPopup* BuildAdPopup(Node* parent) {
    const auto held = SubPopup<GetBoosterFromAdPopup>(parent, "GetBoosterFromAd", Theme::Boosters::AdWindow, "booster_ad_title");
    GetBoosterFromAdPopup* popup = held.Popup;
    const Ui::PopupFrame& frame = held.Frame;
    GetBoosterFromAdPopup::Views views;
    views.Picture = BoosterPicture::Build(frame.Window, "Picture", RectTransform::Centered(Theme::BoosterPictureSize, Theme::Boosters::AdPicturePosition));
    views.RemainedAdLabel = LocalizeOf(Ui::KeyText(frame.Window, "RemainedAds",
        RectTransform::Centered({frame.InnerWidth(), Theme::Boosters::AdCountHeight}, {0, Theme::Boosters::AdCountY}), Theme::TextFont, GetBoosterFromAdPopup::RemainedAdKey));

    // One row above the buy button: the row inset, one button height and the spacing. For example,
    // 24 + 80 + 12 = 116.
    const RectTransform row = frame.ButtonRect(Theme::RowButtonSize, 0, Theme::ButtonRowInset + Theme::ButtonSize.y + Theme::RowSpacing);
    // This group and the NoAd group each stretch over the whole window, so rectangles inside them
    // are measured as in the window itself. The watch button and the countdown text use the same
    // `row`, one in each group, and a group can be switched as a whole through its view.
    views.AdAvailableView = frame.Window->CreateChild("AdAvailable");
    views.AdAvailableView->Rect() = RectTransform::Stretch();
    Node* adButton = Ui::TextButton(views.AdAvailableView, "AdButton", row, "booster_ad_watch_button",
                                    [popup] { popup->OnAdButtonClick(); });
    views.AdButton = adButton->GetComponent<Engine::Button>();
    views.NoAdView = frame.Window->CreateChild("NoAd");
    views.NoAdView->Rect() = RectTransform::Stretch();
    Ui::KeyText(views.NoAdView, "Unavailable", RectTransform::Centered({frame.WindowSize.x, Theme::Boosters::AdUnavailableHeight}, {0, Theme::Boosters::AdUnavailableY}),
                Theme::SmallFont, "booster_ad_unavailable");
    Engine::TextLabel* timerLabel = Ui::KeyText(views.NoAdView, "Timer", row, Theme::TextFont, GetBoosterFromAdPopup::AdTimerKey);
    views.AdTimer = views.NoAdView->AddComponent<Account::Timer>();
    // Unlike the card's timer, this one is given no separate timer view, only the text to write
    // the remaining time into.
    views.AdTimer->SetRemainingTimeLocalize(LocalizeOf(timerLabel));

    Node* buy = Ui::TextButton(frame.Window, "BuyButton", frame.ButtonRect(Theme::RowButtonSize), "booster_buy_button",
                               [popup] { popup->OnBuyButtonClick(); }, Theme::ButtonFont, Theme::SecondaryButton);
    // A child of the buy button, so it moves and hides with it, but placed past its right edge:
    // with a button 300 wide and a gap of 60 it is centred 210 from the button's middle.
    CoinCounter price = CoinCounter::Build(buy, "Price", RectTransform::Centered(Theme::Boosters::AdPriceSize, {Theme::RowButtonSize.x / 2 + Theme::Boosters::AdPriceGap, 0}));
    views.PriceLabel = price.Label;
    return held.Finish(views);
}

BoosterInfoPopup* BuildInfoPopup(Node* parent) {
    const auto held = SubPopup<BoosterInfoPopup>(parent, "BoosterInfo", Theme::Boosters::InfoWindow, "booster_info_title");
    const Ui::PopupFrame& frame = held.Frame;
    BoosterInfoPopup::Views views;
    views.Picture = BoosterPicture::Build(frame.Window, "Picture", RectTransform::Centered(Theme::BoosterPictureSize, Theme::Boosters::InfoPicturePosition));
    // The keys for booster 1 here and below are only starting values: BoosterInfoPopup::Initialize
    // sets both keys from the id it is given.
    views.NameLabel = LocalizeOf(Ui::KeyText(frame.Window, "Name", RectTransform::Centered({frame.WindowSize.x, Theme::Boosters::InfoNameHeight}, {0, Theme::Boosters::InfoNameY}),
                                             Theme::TitleFont, "booster_name_1"));
    views.DescriptionLabel = LocalizeOf(Ui::KeyText(frame.Window, "Description",
        RectTransform::Centered({frame.InnerWidth(), Theme::Boosters::InfoDescriptionHeight}, {0, Theme::Boosters::InfoDescriptionY}), Theme::TextFont,
        "booster_description_1"));
    // The die that charges the booster beside the words that say how many it takes.
    Node* charge = frame.Window->CreateChild("Charge");
    // Die and words share this one parent so that ShowCharge can show them, and Initialize hide
    // them, with a single switch.
    charge->Rect() = RectTransform::Centered({frame.InnerWidth(), Theme::IconSize.y}, {0, Theme::Boosters::InfoChargeY});
    views.ChargeRow = charge;
    views.ChargeDie = Ui::Panel(charge, "Die", RectTransform::Centered(Theme::IconSize, {Theme::Boosters::InfoChargeDieX, 0}),
                                Theme::Picture)->GetComponent<Engine::Image>();
    views.ChargeDie->SetPreserveAspect(true);
    views.ChargeLabel = LocalizeOf(Ui::KeyText(charge, "Text",
        RectTransform::Centered({Theme::Boosters::InfoChargeTextWidth, Theme::IconSize.y}, {Theme::Boosters::InfoChargeTextX, 0}),
        Theme::TextFont, BoosterInfoPopup::ChargeKey));
    Ui::MirrorRowInFarsi(charge);
    // Starts hidden because the text has no number yet; ShowCharge supplies it before turning the
    // row on.
    charge->SetActive(false);
    return held.Finish(views);
}

} // namespace

BoostersMenuManager* BoostersLayout::Build(Node* parent) {
    Ui::PopupFrameOptions options;
    options.WindowSize = Theme::MenuPopupWindow;
    options.TitleKey = "boosters_title";
    const auto held = Ui::PopupFrame::BuildHeld<BoostersMenuManager>(parent, ScreenName, MenuLayoutKit::ScreenPopupOrder,
                                                                     options, "Screen");
    BoostersMenuManager* manager = held.Popup;
    const Ui::PopupFrame& frame = held.Frame;
    Node* holder = frame.Root->Parent();

    BoostersMenuManager::Views views;
    const Vec2 window = frame.WindowSize;
    // The balance sits centred under the title, clear of the close button whichever corner it takes.
    const Vec2 counter = Theme::Boosters::CoinCounterSize;
    // Measured down from the window's top edge: a window 1000 high, a body inset of 120 and a
    // counter 60 high give 500 - 120 - 30 = 350.
    const float counterY = window.y / 2 - Theme::BodyInsetUnderTitle - counter.y / 2;
    CoinCounter coins = CoinCounter::Build(frame.Window, "Coins", RectTransform::Centered(counter, {0, counterY}));
    views.CoinLabel = coins.Label;
    Node* plus = Ui::Panel(coins.Root, "Plus", RectTransform::Centered(Theme::SmallIconSize, {counter.x / 2 + Theme::Boosters::CoinPlusGap, 0}), Theme::Button);
    plus->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Theme::RoundButtonSprite));
    // The manager is captured before its views are handed over, which works because only the
    // pointer is stored until a tap.
    plus->AddComponent<Engine::Button>()->OnClick().Subscribe([manager] { manager->OnCoinPlusBtn(); });
    Services::AudioLayout::AddClickSound(*plus);
    Ui::Text(plus, "Label", RectTransform::Stretch(), Theme::ButtonFont)->SetText("+");

    const float listTop = counterY - counter.y / 2 - Theme::RowSpacing;
    // Fills the space from under the counter to one margin above the window's bottom. With a top
    // of 308, a window height of 1000 and a margin of 20 the height is 788, and the centre at 308
    // - 394 = -86 puts the lower edge at -480.
    const float listHeight = listTop + window.y / 2 - Theme::Margin;
    // The list is told the selected scale because a chosen card outgrows its cell: at Booster's
    // 1.2 a 300 wide card reaches 30 further on either side.
    MenuLayoutKit::ScrollList list = MenuLayoutKit::VerticalList(frame.Window, "List",
        RectTransform::Centered({frame.InnerWidth(), listHeight}, {0, listTop - listHeight / 2}),
        Theme::BoosterCardSize, Theme::CardSpacing, Columns, false, Theme::CardSelectedScale);
    views.ListContainer = list.Content;
    // Hangs from the node above the screen's root and not from the list's content, so the list
    // does not lay it out as one of its cards.
    views.CardTemplate = CardTemplate(holder);

    // The smaller popups are built under `parent`, beside the screen and not inside its window.
    // The batch and advert popups also need the manager set; the info popup only displays what it
    // is given.
    views.BatchPopup = BuildBatchPopup(parent);
    views.BatchPopup->SetManager(manager);
    views.AdPopup = BuildAdPopup(parent);
    views.AdPopup->SetManager(manager);
    views.InfoPopup = BuildInfoPopup(parent);
    // Faces count from 1 but the list from 0, so die_1 is at index 0 and die_6 at index 5; keep
    // this order, as a lookup by face depends on it.
    for (int face = 1; face <= DieFaces; ++face)
        views.DiceSprites.push_back(Engine::MakeSprite("die_" + std::to_string(face)));
    return held.Finish(views);
}

} // namespace Quillmere::Menu
