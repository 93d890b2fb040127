/*
 * Builds the profile page as a tree of nodes: the profile popup, the avatar picker, the list of
 * last matches and the manager, all on one holder. The helpers at the top make single parts and
 * return the components that the popups need as views. Build keeps the holder inactive while it
 * fills those views, hides the popup frames and activates the holder at the end. Button actions
 * capture raw pointers to components on that same holder.
 */
#include "client/menu/profile/ProfileLayout.h"

#include "client/menu/profile/AvatarItemInProfile.h"
#include "client/menu/profile/LastMatchesPopup.h"
#include "client/menu/profile/ProfileManager.h"
#include "client/menu/profile/ProfilePopup.h"
#include "client/menu/profile/SelectAvatarPopup.h"
#include "client/services/audio/AudioLayout.h"
#include "client/ui/InputCaret.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/PopupFrame.h"
#include "client/ui/Theme.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/TextLabel.h"

namespace Quillmere::Menu {
namespace {

using Engine::Node;
using Engine::RectTransform;
using Engine::Vec2;
namespace Theme = Ui::Theme;

Engine::Image* AvatarPicture(Node* parent, const char* name, Vec2 size, Vec2 at) {
    Node* node = Ui::Panel(parent, name, RectTransform::Centered(size, at), Theme::Text);
    return node->GetComponent<Engine::Image>();
}

// The field types into a child label that fills the panel. The caret component gets the field, the
// label, the background and both colours, since it has to follow the text and the focus.
Engine::InputField* UsernameField(Node* parent, Vec2 at) {
    // A rounded field like the other panels, lighter while it has the focus, with a caret after the text.
    Node* node = Ui::Panel(parent, "Username", RectTransform::Centered(Theme::InputSize, at), Theme::InputBackground);
    auto* background = node->GetComponent<Engine::Image>();
    background->SetSprite(Engine::MakeSprite(Theme::PanelSprite));
    auto* field = node->AddComponent<Engine::InputField>();
    Engine::TextLabel* label = Ui::Text(node, "Text", RectTransform::Stretch(), Theme::BodyFont);
    label->SetColor(Theme::InputText);
    field->SetTextComponent(label);
    node->AddComponent<Ui::InputCaret>()->SetViews({field, label, background, Theme::InputBackground, Theme::InputFocusBackground});
    Ui::MirrorInFarsi(node);
    return field;
}

// A statistic: its localised name from where the text starts and, on the other side, the value the server sends.
Engine::TextLabel* Statistic(Node* stats, const char* name, const char* key) {
    Node* row = stats->CreateChild(name);
    const float width = Theme::ProfileWindow.x - 2 * Theme::Margin;
    row->Rect() = RectTransform::Centered({width, 80});
    // The name takes 70% of the row and the value the rest, edge to edge. With a width of 1000 the
    // name is 700 wide around -150, from -500 to 200, and the value 300 wide around 350, from 200
    // to 500.
    const float nameWidth = width * 0.7f;
    Engine::TextLabel* label = Ui::KeyText(row, "Name", RectTransform::Centered({nameWidth, 80}, {-width / 2 + nameWidth / 2, 0}),
                                           Theme::TextFont, key);
    label->SetAlignment(Engine::TextAlignment::Left);
    Engine::TextLabel* value = Ui::Text(row, "Value", RectTransform::Centered({width - nameWidth, 80}, {nameWidth / 2, 0}),
                                        Theme::TextFont);
    // The dash stands in until a value is set.
    value->SetText("-");
    value->SetColor(Theme::Gold);
    // Both parts are mirrored, because moving just one would lay it over the other.
    Ui::MirrorInFarsi(label->GetNode());
    Ui::MirrorInFarsi(value->GetNode());
    return value;
}

// Builds the picker around one complete avatar item, which is left inactive and handed over
// together with the grid that holds it. The picker gets its views before the frame is hidden and
// the pointer returned.
SelectAvatarPopup* BuildPicker(Node* holder) {
    auto* picker = holder->AddComponent<SelectAvatarPopup>();
    Ui::PopupFrameOptions options;
    options.WindowSize = Theme::PickerWindow;
    options.TitleKey = "avatar_popup_title";
    Ui::PopupFrame frame = Ui::PopupFrame::Build(holder, "SelectAvatarPopup", picker, options);
    SelectAvatarPopup::Views views;
    const float top = Theme::PickerWindow.y / 2;
    // Positions count from the window's centre, so the picture's upper edge ends up exactly the
    // title inset below the window's top. With a window 1000 high, an inset of 150 and a picture
    // 300 high, the centre is 500 - 150 - 150 = 200 and the upper edge 350.
    views.CurrentAvatarImg = AvatarPicture(frame.Window, "Preview", Theme::LargeAvatarSize,
                                           {0, top - Theme::BodyInsetUnderTitle - Theme::LargeAvatarSize.y / 2});
    Node* grid = frame.Window->CreateChild("Grid");
    // The grid reaches from 190 above the window's centre to 370 below it (-90 plus and minus
    // 280).
    grid->Rect() = RectTransform::Centered({Theme::PickerWindow.x - 2 * Theme::Margin, 560}, {0, -90});
    auto* layout = grid->AddComponent<Engine::GridLayoutGroup>();
    layout->SetCellSize(Theme::AvatarSize);
    layout->SetSpacing({Theme::RowSpacing, Theme::RowSpacing});
    layout->SetChildAlignment(Engine::ChildAlignment::UpperCenter);

    Node* item = Ui::Panel(grid, "AvatarItem", RectTransform::Centered(Theme::AvatarSize), Theme::Track);
    item->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Theme::PanelSprite));
    auto* itemComponent = item->AddComponent<AvatarItemInProfile>();
    AvatarItemInProfile::Views itemViews;
    itemViews.Button = item->AddComponent<Engine::Button>();
    Services::AudioLayout::AddClickSound(*item);
    // The outline is a gold rim behind the picture, so that the chosen avatar stays in sight inside it.
    itemViews.SelectionOutline = Ui::Panel(item, "Selection", RectTransform::Stretch(), Theme::Gold);
    itemViews.SelectionOutline->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Theme::PanelSprite));
    // The outline and the picture both ignore touches, so that a tap reaches the item's own
    // button.
    itemViews.SelectionOutline->GetComponent<Engine::Image>()->SetRaycastTarget(false);
    itemViews.SelectionOutline->SetActive(false);
    // The picture is 24 smaller in both directions, which leaves a rim 12 wide on each side. It is
    // created after the outline and so is drawn over it.
    itemViews.Picture = AvatarPicture(item, "Picture", Theme::AvatarSize - Vec2{24, 24}, {});
    itemViews.Picture->SetRaycastTarget(false);
    itemComponent->SetViews(itemViews);
    item->SetActive(false);
    views.AvatarItem = itemComponent;
    views.Grid = grid;

    Ui::TextButton(frame.Window, "SaveButton", frame.ButtonRect(Theme::ButtonSize), "avatar_save_button",
                   [picker] { picker->OnSaveAvatarBtn(); });
    picker->SetViews(views);
    frame.Root->SetActive(false);
    return picker;
}

// Creates as many rows as the popup has slots for, all hidden; LastMatchesPopup::Show later
// activates and fills the ones it needs. No rows are made while the game shows the list.
LastMatchesPopup* BuildLastMatches(Node* holder) {
    auto* popup = holder->AddComponent<LastMatchesPopup>();
    Ui::PopupFrameOptions options;
    options.WindowSize = Theme::ProfileWindow;
    options.TitleKey = "profile_last_matches";
    Ui::PopupFrame frame = Ui::PopupFrame::Build(holder, "LastMatchesPopup", popup, options);
    Node* list = frame.Window->CreateChild("List");
    constexpr float rowHeight = 90;
    const float width = frame.InnerWidth();
    // The height counts one half-spacing per row: with a RowSpacing of 20 and 5 rows it is (90 +
    // 10) * 5 = 500, one gap more than lies between the rows.
    list->Rect() = RectTransform::Centered({width, (rowHeight + Theme::RowSpacing / 2) * Replay::MatchStore::Keep}, {0, -60});
    auto* column = list->AddComponent<Engine::LinearLayoutGroup>(Engine::LinearLayoutGroup::Axis::Vertical);
    column->SetSpacing(Theme::RowSpacing / 2);
    LastMatchesPopup::Views views;
    for (std::size_t i = 0; i < views.rows.size(); ++i) {
        const std::string name = "Match" + std::to_string(i + 1);
        Node* row = Ui::Panel(list, name.c_str(), RectTransform::Centered({width, rowHeight}), Theme::Panel);
        // The index is captured by value, so the tap passes the same number under which the row is
        // stored in the views and its match in the listings.
        row->AddComponent<Engine::Button>()->OnClick().Subscribe([popup, i] { popup->OnRowBtn(i); });
        Services::AudioLayout::AddClickSound(*row);
        views.rows[i].node = row;
        views.rows[i].label = Ui::Text(row, "Text", RectTransform::Stretch(), Theme::SmallFont);
        row->SetActive(false);
    }
    // Show decides whether this text is visible, from whether the listing is empty.
    views.emptyText = Ui::KeyText(frame.Window, "Empty", frame.BodyRect(200), Theme::TextFont, "replay_none_kept");
    popup->SetViews(views);
    frame.Root->SetActive(false);
    return popup;
}

} // namespace

ProfileManager* ProfileLayout::Build(Node& popups) {
    Node* holder = popups.CreateChild("Profile");
    holder->Rect() = RectTransform::Stretch();
    // The popups take their views before they are created.
    holder->SetActive(false);

    // Both popups sit on the holder, the picker added last so that it lies in front of the profile.
    auto* popup = holder->AddComponent<ProfilePopup>();
    Ui::PopupFrameOptions options;
    options.WindowSize = Theme::ProfileWindow;
    options.TitleKey = "profile_title";
    Ui::PopupFrame frame = Ui::PopupFrame::Build(holder, "ProfilePopup", popup, options);
    const float top = Theme::ProfileWindow.y / 2;

    ProfilePopup::Views views;
    // The same sum as for the picker's preview: half the window, less the title inset and half the
    // picture.
    const float avatarY = top - Theme::BodyInsetUnderTitle - Theme::LargeAvatarSize.y / 2;
    views.CurrentAvatar = AvatarPicture(frame.Window, "Avatar", Theme::LargeAvatarSize, {0, avatarY});
    // The picture itself becomes the button that opens the picker. It is looked up by its node
    // name, so the name here must match the one given to AvatarPicture.
    frame.Window->Find("Avatar")->AddComponent<Engine::Button>()->OnClick().Subscribe([popup] { popup->OpenAvatarsPopup(); });
    Services::AudioLayout::AddClickSound(*frame.Window->Find("Avatar"));
    // Half the picture, a margin and half the field are taken off, so the gap between the two is
    // exactly one margin. With avatarY 200, a picture 300 high, a margin of 40 and a field 100
    // high, nameY is -40: the picture ends at 50 and the field starts at 10.
    const float nameY = avatarY - Theme::LargeAvatarSize.y / 2 - Theme::Margin - Theme::InputSize.y / 2;
    views.UsernameInput = UsernameField(frame.Window, {-90, nameY});
    const Vec2 small{160, Theme::InputSize.y};
    // The field's centre is at -90 and this button is 160 wide around half the field's width plus
    // 20, which leaves a gap of 30 between them whatever the field's width.
    views.EditButton = Ui::TextButton(frame.Window, "EditButton", RectTransform::Centered(small, {Theme::InputSize.x / 2 + 20, nameY}),
                                      "profile_edit_button", [popup] { popup->OnEditUsernameBtn(); }, Theme::SmallFont,
                                      Theme::SecondaryButton);
    // Save takes the very same place as Edit, so it starts hidden; with both active they would
    // cover each other.
    views.SaveButton = Ui::TextButton(frame.Window, "SaveButton", RectTransform::Centered(small, {Theme::InputSize.x / 2 + 20, nameY}),
                                      "profile_save_button", [popup] { popup->OnSaveUsernameBtn(); }, Theme::SmallFont);
    views.SaveButton->SetActive(false);
    // UsernameField mirrors the field itself, so the buttons must be mirrored as well to stay
    // beside it.
    Ui::MirrorInFarsi(views.EditButton);
    Ui::MirrorInFarsi(views.SaveButton);

    Node* stats = frame.Window->CreateChild("Stats");
    // The block's upper edge lies 80 below the field's centre (-400 + 320). Its seven rows of 80
    // take 560 of the 640, leaving 80 for the six gaps.
    stats->Rect() = RectTransform::Centered({Theme::ProfileWindow.x - 2 * Theme::Margin, 640}, {0, nameY - 400});
    auto* column = stats->AddComponent<Engine::LinearLayoutGroup>(Engine::LinearLayoutGroup::Axis::Vertical);
    column->SetSpacing(Theme::RowSpacing / 2);
    views.Trophies = Statistic(stats, "HighestTrophy", "profile_stat_highest_trophy");
    views.Games = Statistic(stats, "Games", "profile_stat_games");
    views.Wins = Statistic(stats, "Wins", "profile_stat_wins");
    views.Losses = Statistic(stats, "Losses", "profile_stat_losses");
    views.WinStreak = Statistic(stats, "WinStreak", "profile_stat_win_streak");
    views.BestStreak = Statistic(stats, "MaxWinStreak", "profile_stat_max_win_streak");
    views.DaysInGame = Statistic(stats, "DaysInGame", "profile_stat_days");

    // The picker is one of the profile popup's views, so it has to exist before SetViews is called
    // below.
    views.AvatarsPopup = BuildPicker(holder);
    LastMatchesPopup* lastMatches = BuildLastMatches(holder);
    Ui::TextButton(frame.Window, "LastMatchesButton", frame.ButtonRect(Theme::WideRowButtonSize), "profile_last_matches",
                   [lastMatches] { lastMatches->Show(); }, Theme::ButtonFont, Theme::SecondaryButton);

    popup->SetViews(views);
    // Hiding the frame's root rather than the holder lets the components wake while the popup
    // stays out of sight.
    frame.Root->SetActive(false);

    auto* manager = holder->AddComponent<ProfileManager>();
    // The manager gets its popup while the holder is still inactive, so it is in place when the
    // next line activates everything.
    manager->SetProfilePopup(popup);
    holder->SetActive(true);
    return manager;
}

} // namespace Quillmere::Menu
