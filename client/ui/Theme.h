#pragma once
// Every colour, size, font size and spacing the layouts use. A layout names a Theme member instead of a
// literal, so that the front end can restyle every screen in one place.

#include "engine/animation/Ease.h"
#include "engine/support/Math.h"

namespace Quillmere::Ui::Theme {

// Colours.
inline constexpr Engine::Color Backdrop{0, 0, 0, 0.6f};          // behind a popup's window
inline constexpr Engine::Color LoadingBackdrop{0, 0, 0, 0.35f};  // the loading indicator
inline constexpr Engine::Color LostBackdrop{0, 0, 0, 0.7f};      // the connection-lost indicator
inline constexpr Engine::Color Window{0.12f, 0.14f, 0.22f, 1};   // a popup's window
inline constexpr Engine::Color AlertWindow{0.3f, 0.08f, 0.1f, 1};
inline constexpr Engine::Color ScreenBackground{0.07f, 0.08f, 0.13f, 1};
inline constexpr Engine::Color Panel{0.16f, 0.22f, 0.42f, 0.92f}; // a card on a screen
inline constexpr Engine::Color Track{0.2f, 0.22f, 0.3f, 1};      // an empty bar
inline constexpr Engine::Color Fill{0.26f, 0.54f, 1.0f, 1.0f};   // a bar's fill
// Buttons carry white labels, so each is dark enough for them to read (a contrast of 4.5:1 at least). The
// safe choice of a question and the destructive one never share a colour.
inline constexpr Engine::Color Button{0.12f, 0.42f, 0.25f, 1};   // a confirming button
inline constexpr Engine::Color SecondaryButton{0.16f, 0.4f, 0.78f, 1};
// Darker than white text strictly needs: a label caught small (a button popping in) reads lighter than it is.
inline constexpr Engine::Color DangerButton{0.64f, 0.15f, 0.17f, 1};
inline constexpr Engine::Color SafeButton{0.16f, 0.4f, 0.78f, 1}; // the choice that keeps things as they are
inline constexpr Engine::Color Accent{0.95f, 0.72f, 0.2f, 1};    // coins, highlights, the loading bar
inline constexpr Engine::Color Gold{1.0f, 0.85f, 0.4f, 1};
inline constexpr Engine::Color Text{1, 1, 1, 1};
inline constexpr Engine::Color MutedText{0.7f, 0.72f, 0.8f, 1};
// Text on light pictures and fills (gold badges, a selected tab, light rows) is dark instead of white.
inline constexpr Engine::Color DarkText{0.12f, 0.13f, 0.2f, 1};
inline constexpr Engine::Color InputBackground{0.86f, 0.89f, 0.96f, 1}; // a text field, tinting the panel sprite
inline constexpr Engine::Color InputFocusBackground{1, 1, 1, 1};          // the field being typed into
inline constexpr Engine::Color InputText{0.12f, 0.13f, 0.2f, 1};
inline constexpr Engine::Color Spinner{1, 1, 1, 0.9f};
inline constexpr Engine::Color Picture{1, 1, 1, 1};             // a sprite shown in its own colours
inline constexpr Engine::Color Clear{1, 1, 1, 0};               // takes presses, draws nothing
// The outline of labels that stand on pictures rather than on a plain panel.
inline constexpr const char* TextOutline = "Outline";
// A light outline, for dark text over fills that run from dark to bright.
inline constexpr const char* LightTextOutline = "OutlineWhite";

// Sprites the kit puts under its elements. They are white, so that the element's colour tints them, and
// sliced, so that their rounded corners keep their size at every shape.
inline constexpr const char* ButtonSprite = "button";
inline constexpr const char* WindowSprite = "popup_window";
inline constexpr const char* PanelSprite = "panel";
inline constexpr const char* BarFrameSprite = "progress_frame";
inline constexpr const char* BarFillSprite = "progress_fill";
inline constexpr const char* BarFillTintSprite = "bar_fill"; // white, for fills tinted by their colour
inline constexpr const char* LoadingBackdropSprite = "loading_backdrop";
inline constexpr const char* MenuBackdropSprite = "menu_backdrop";
inline constexpr const char* WheelSprite = "wheel";
inline constexpr const char* WheelPointerSprite = "wheel_pointer";
inline constexpr Engine::Vec2 WheelPointerSize{80, 90};
inline constexpr const char* LogoSprite = "logo";
inline constexpr const char* TitleRibbonSprite = "title_ribbon";
inline constexpr const char* RoundButtonSprite = "button_round";
inline constexpr const char* MenuButtonSprite = "button_menu";     // the header's side-menu button
inline constexpr const char* HeaderAvatarSprite = "header_avatar"; // the box of the header's avatar
inline constexpr const char* RoadCardSprite = "road_card";         // the lobby's trophy-road summary

// Font sizes.
inline constexpr float HeadlineFont = 96;
inline constexpr float TitleFont = 52;
inline constexpr float BodyFont = 44;
inline constexpr float AlertFont = 42;
inline constexpr float ButtonFont = 40;
inline constexpr float TextFont = 40;        // running text in a window, status lines
inline constexpr float CompactButtonFont = 38; // a label on a wide button
inline constexpr float SmallFont = 36;
inline constexpr float CaptionFont = 30;     // the version text

// Sizes and spacing, in layout units (the reference screen is 1080 × 1920).
inline constexpr Engine::Vec2 ScreenSize{1080, 1920};
inline constexpr Engine::Vec2 DialogWindow{860, 560};
inline constexpr Engine::Vec2 PopupWindow{880, 640};    // a popup with a title, text and a row of buttons
inline constexpr Engine::Vec2 LinkWindow{860, 600};     // the account-link offer
inline constexpr Engine::Vec2 AlertWindowSize{760, 300};
// The window's Google sign-in prompt: its text, the address field and a hint under it, then the buttons.
inline constexpr Engine::Vec2 SignInPromptWindow{880, 700};
inline constexpr float SignInPromptBodyHeight = 160;
inline constexpr Engine::Vec2 SignInAddressFieldSize{760, 100};
inline constexpr Engine::Vec2 SignInAddressFieldPosition{0, -20};
inline constexpr Engine::Vec2 SignInHintSize{760, 60};
inline constexpr Engine::Vec2 SignInHintPosition{0, -110};
inline constexpr Engine::Vec2 ButtonSize{320, 110};
inline constexpr Engine::Vec2 RowButtonSize{340, 110};  // one of two buttons side by side in a window
inline constexpr Engine::Vec2 MenuButtonSize{420, 110}; // a button standing alone on a screen
inline constexpr Engine::Vec2 WideButtonSize{560, 120};
inline constexpr Engine::Vec2 WideRowButtonSize{520, 110}; // a window's one button with a long label
inline constexpr Engine::Vec2 CloseButtonSize{90, 90};
inline constexpr Engine::Vec2 SpinnerSize{140, 140};
inline constexpr const char* SpinnerSprite = "spinner";
inline constexpr float SpinnerTurnSeconds = 1.2f;
// The loading indicator: a spinner above the middle of the screen, a line of text under it.
inline constexpr Engine::Vec2 SpinnerPosition{0, 40};
inline constexpr Engine::Vec2 LoadingTextSize{600, 80};
inline constexpr Engine::Vec2 LoadingTextPosition{0, -80};
inline constexpr float DialogTextHeight = 320;
inline constexpr float BodyHeight = 260;      // a popup's text between its title and its buttons
inline constexpr float TallBodyHeight = 300;
inline constexpr float LinkBodyHeight = 220;  // the account-link offer's text
inline constexpr float TitleHeight = 90;
// The distance from a window's top edge to the centre line of its title.
inline constexpr float TitleInset = 80;
// The distance from a window's top edge to the top of its body text, under a title and without one.
inline constexpr float BodyInsetUnderTitle = 150;
// The distance from a window's bottom edge to the centre line of its button row; the dialog's is closer.
inline constexpr float ButtonRowInset = 100;
inline constexpr float CompactButtonRowInset = 90;
inline constexpr float ButtonSpacing = 60;
inline constexpr float Margin = 40;
inline constexpr float RowSpacing = 16;
// The centre of either of two buttons side by side on a window's button row, from the middle.
inline constexpr float RowButtonX = (RowButtonSize.x + ButtonSpacing) / 2;

// The main menu's frame: the header and footer bars, the pages between them, and what they hold.
inline constexpr float HeaderHeight = 200;
inline constexpr float FooterHeight = 220;
inline constexpr float PageSpacing = 1080;               // pages lie side by side this far apart
inline constexpr float ListRowHeight = 150;               // a leaderboard row
inline constexpr Engine::Vec2 AvatarSize{150, 150};
inline constexpr Engine::Vec2 LargeAvatarSize{260, 260};   // the profile's and the picker's preview
inline constexpr Engine::Vec2 IconSize{90, 90};            // a coin, trophy or settings icon
inline constexpr Engine::Vec2 SmallIconSize{70, 70};       // a badge, or a round button beside a counter
inline constexpr Engine::Vec2 AmountLabelSize{160, 60};    // an amount beside its icon
inline constexpr Engine::Vec2 InputSize{560, 110};
inline constexpr Engine::Vec2 ProfileWindow{920, 1420}; // the statistics and, under them, the last matches button
inline constexpr Engine::Vec2 PickerWindow{920, 1200};
inline constexpr Engine::Vec2 SideMenuWindow{700, 1180};
inline constexpr Engine::Vec2 SideMenuButtonSize{560, 130};
inline constexpr Engine::Vec2 SettingsWindow{860, 720};
inline constexpr Engine::Vec2 HintBubbleSize{520, 160};
inline constexpr Engine::Vec2 TutorialWindow{880, 820};
inline constexpr Engine::Vec2 TutorialPictureSize{130, 130};
// A footer tab: the page's picture over its name.
inline constexpr Engine::Vec2 FooterIconSize{96, 96};
inline constexpr float FooterLabelHeight = 60;
inline constexpr const char* FooterIconSprites[] = {"wheel", "trophy", "die_6", "star_lit", "coin"};
inline constexpr Engine::Color HeaderBar{0.1f, 0.12f, 0.2f, 1};
inline constexpr Engine::Color FooterBar{0.1f, 0.12f, 0.2f, 1};

// The menu's cards, rows and lists.
// Three cards and their spacing leave room in the list for a selected card's growth on every side.
inline constexpr Engine::Vec2 BoosterCardSize{240, 380};
inline constexpr Engine::Vec2 CardInfoButtonSize{66, 66};
inline constexpr Engine::Vec2 BoosterPictureSize{200, 200};
inline constexpr Engine::Vec2 CardButtonSize{200, 76};
inline constexpr Engine::Vec2 BadgeSize{90, 60};
inline constexpr Engine::Vec2 RewardPictureSize{140, 140};
inline constexpr Engine::Vec2 RewardRowSize{200, 220};
inline constexpr Engine::Vec2 MenuPopupWindow{960, 1500};  // a menu screen shown as a popup (boosters, road)
inline constexpr Engine::Vec2 RoadItemSize{820, 240}; // fits its list's viewport
inline constexpr Engine::Vec2 WheelSlotSize{200, 220};
inline constexpr float WheelRadius = 260;
inline constexpr float CardInset = 10;      // the frame's edge around a booster picture
inline constexpr float CardSpacing = 24;    // between cards of a grid, rows of a list
// How far a scrolling list's viewport stands inside its panel: past the panel picture's rim and shadow.
inline constexpr float ListInset = 24;
inline constexpr float CardSelectedScale = 1.2f;
inline constexpr Engine::Color Card{0.17f, 0.2f, 0.3f, 1};      // a card or row on a list
inline constexpr Engine::Color LockedTint{0.45f, 0.45f, 0.5f, 1};
inline constexpr Engine::Color ClaimedTint{0.16f, 0.3f, 0.2f, 1};

// A popup's opening and closing clips: the window grows from and shrinks to this scale.
inline constexpr float PopupAnimationSeconds = 0.15f;
inline constexpr float PopupClosedScale = 0.9f;
// Windows open with a little overshoot and close accelerating away.
inline constexpr Engine::Ease PopupOpenEase = Engine::Ease::OutBack;
inline constexpr Engine::Ease PopupCloseEase = Engine::Ease::InQuad;
// Indicators and the loading screen's popups open from further away.
inline constexpr float AlertClosedScale = 0.8f;

// Where the loading screen puts its parts.
namespace Loading {
inline constexpr Engine::Vec2 LogoSize{420, 420};
inline constexpr Engine::Vec2 LogoPosition{0, 690};
inline constexpr Engine::Vec2 TitleRibbonSize{940, 210};
inline constexpr Engine::Vec2 TitleSize{900, 160};
inline constexpr Engine::Vec2 TitlePosition{0, 400};
inline constexpr Engine::Vec2 BarSize{800, 48};
inline constexpr Engine::Vec2 BarPosition{0, -500};
inline constexpr Engine::Vec2 StatusSize{800, 60};
inline constexpr Engine::Vec2 StatusPosition{0, -580};
inline constexpr Engine::Vec2 PercentSize{300, 60};
inline constexpr Engine::Vec2 PercentPosition{0, -440};
inline constexpr Engine::Vec2 VersionSize{400, 50};
inline constexpr Engine::Vec2 VersionPosition{0, -880};
// The manual-connect controls: the address and port fields side by side, the connect button under them.
inline constexpr Engine::Vec2 ManualConnectSize{900, 400};
inline constexpr Engine::Vec2 ManualConnectPosition{0, -150};
inline constexpr Engine::Vec2 AddressFieldSize{560, 90};
inline constexpr Engine::Vec2 AddressFieldPosition{-120, 100};
inline constexpr Engine::Vec2 PortFieldSize{220, 90};
inline constexpr Engine::Vec2 PortFieldPosition{300, 100};
inline constexpr Engine::Vec2 ConnectButtonPosition{0, -60};
} // namespace Loading

// Where the booster collection and its small popups put their parts.
namespace Boosters {
// The balance under the collection's title, and its + button this far beyond the counter's edge.
inline constexpr Engine::Vec2 CoinCounterSize{280, 80};
inline constexpr float CoinPlusGap = 45;
// The batch popup: the booster's picture on the left, the count over the price on the right.
inline constexpr Engine::Vec2 BatchPicturePosition{-150, 20};
inline constexpr Engine::Vec2 BatchAmountSize{240, 90};
inline constexpr Engine::Vec2 BatchAmountPosition{180, 60};
inline constexpr Engine::Vec2 BatchPriceSize{240, 80};
inline constexpr Engine::Vec2 BatchPricePosition{180, -40};
// The advert popup: the picture, the adverts left under it, then the advert's button row over the
// purchase's, whose price stands beside the button.
inline constexpr Engine::Vec2 AdWindow{PopupWindow.x, PopupWindow.y + 2 * ButtonSize.y};
inline constexpr Engine::Vec2 AdPicturePosition{0, 130};
inline constexpr float AdCountHeight = 60;
inline constexpr float AdCountY = -30;
inline constexpr float AdUnavailableHeight = 50;
inline constexpr float AdUnavailableY = -110;
inline constexpr Engine::Vec2 AdPriceSize{200, 60};
inline constexpr float AdPriceGap = 120;
// The info popup: the picture, the name under it, the description under the name.
inline constexpr Engine::Vec2 InfoPicturePosition{0, 80};
inline constexpr float InfoNameHeight = 70;
inline constexpr float InfoNameY = -80;
inline constexpr float InfoDescriptionHeight = 150;
inline constexpr float InfoDescriptionY = -200;
// Under the description, the die that charges the booster and the words that say how many it takes; the
// window is taller than the other sub-popups by that row.
inline constexpr Engine::Vec2 InfoWindow{PopupWindow.x, PopupWindow.y + 2 * IconSize.y};
inline constexpr float InfoChargeY = -330;
inline constexpr float InfoChargeDieX = -300;
inline constexpr float InfoChargeTextWidth = 560;
inline constexpr float InfoChargeTextX = 60;
} // namespace Boosters

// Where the main menu puts its parts.
namespace Menu {
inline constexpr Engine::Vec2 AccountButtonPosition{0, -620}; // the Google sign-in and signed-in buttons
} // namespace Menu

} // namespace Quillmere::Ui::Theme

namespace Quillmere::Ui::Theme {

// The match board's pieces (world units are set by the match camera, not here).
inline constexpr Engine::Color BoardTile{0.24f, 0.3f, 0.42f, 1};
inline constexpr Engine::Color BoardTileHighlight{1, 1, 1, 0.35f};
inline constexpr Engine::Color DiceReadyGlow{1.0f, 0.85f, 0.3f, 0.9f}; // under the dice that wait for a pick
inline constexpr Engine::Color DestinationMarker{0.95f, 0.72f, 0.2f, 0.8f};
inline constexpr Engine::Color PawnDown{0.26f, 0.54f, 1.0f, 1};
inline constexpr Engine::Color PawnUp{0.9f, 0.3f, 0.3f, 1};
inline constexpr Engine::Color DieBody{0.96f, 0.96f, 0.92f, 1};
inline constexpr Engine::Color TokenShadow{0, 0, 0, 0.35f};
inline constexpr Engine::Color Commander{0.3f, 0.5f, 0.3f, 1};
inline constexpr Engine::Color NukeBody{0.55f, 0.6f, 0.2f, 1};
inline constexpr Engine::Color Muzzle{1, 0.8f, 0.3f, 0.9f};
inline constexpr Engine::Color Explosion{1, 0.45f, 0.15f, 0.9f};
inline constexpr Engine::Color Smoke{0.75f, 0.72f, 0.7f, 0.8f};
// A tower or commander flashing from a hit, and what is left of a fallen tower.
inline constexpr Engine::Color HitFlash{1, 0.3f, 0.3f, 1};
inline constexpr Engine::Color Ruin{0.55f, 0.5f, 0.48f, 1};
inline constexpr Engine::Color HealText{0.4f, 1, 0.5f, 1};
inline constexpr Engine::Color DamageText{1, 0.35f, 0.3f, 1};
inline constexpr Engine::Color BoosterGlove{0.85f, 0.2f, 0.2f, 1};
inline constexpr Engine::Color BoosterHat{0.95f, 0.55f, 0.15f, 1};
inline constexpr Engine::Color BoosterBomb{0.2f, 0.2f, 0.24f, 1};
inline constexpr float BoardFont = 0.4f;
// The match clock between the halves: a clock face, the seconds, and a caption under them.
inline constexpr Engine::Vec2 MatchClockSize{250, 110};
inline constexpr Engine::Vec2 MatchClockIconSize{56, 56};
inline constexpr const char* ClockSprite = "clock";

} // namespace Quillmere::Ui::Theme
