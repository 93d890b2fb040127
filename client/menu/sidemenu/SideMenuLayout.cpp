/*
 * Builds the side menu and the rating, support and settings popups it opens, all under one holder,
 * then wires them together. The menu's entries are created before those popups exist, which works
 * because their callbacks hold only the component's pointer and read its views when pressed. The
 * holder stays inactive until the views and the manager's popup are set. Each popup's own root is
 * hidden as well, so activating the holder opens nothing.
 */
#include "client/menu/sidemenu/SideMenuLayout.h"

#include "client/menu/shell/SettingsLayout.h"
#include "client/menu/sidemenu/BurgerMenuManager.h"
#include "client/menu/sidemenu/BurgerMenuPopup.h"
#include "client/menu/sidemenu/RatePopup.h"
#include "client/menu/sidemenu/SupportPopup.h"
#include "client/services/audio/AudioLayout.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/PopupFrame.h"
#include "client/ui/Theme.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LinearLayoutGroup.h"

#include <string>

namespace Quillmere::Menu {
namespace {

using Engine::Node;
using Engine::RectTransform;
using Engine::Vec2;
namespace Theme = Ui::Theme;

RatePopup* BuildRate(Node* holder) {
    // The component comes before the frame because the frame is built around its pointer.
    auto* popup = holder->AddComponent<RatePopup>();
    Ui::PopupFrameOptions options;
    options.WindowSize = Theme::PopupWindow;
    options.TitleKey = "rate_popup_title";
    Ui::PopupFrame frame = Ui::PopupFrame::Build(holder, "RatePopup", popup, options);
    Ui::KeyText(frame.Window, "Text", frame.BodyRect(120), Theme::TextFont, "rate_popup_text");
    RatePopup::Views views;
    Node* stars = frame.Window->CreateChild("Stars");
    stars->Rect() = RectTransform::Centered({frame.InnerWidth(), 130}, {0, -20});
    // The group places the stars, so they are created with a size but no position of their own.
    auto* row = stars->AddComponent<Engine::LinearLayoutGroup>(Engine::LinearLayoutGroup::Axis::Horizontal);
    row->SetSpacing(Theme::RowSpacing);
    row->SetChildAlignment(Engine::ChildAlignment::MiddleCenter);
    views.LitStar = Engine::MakeSprite("star_lit");
    views.UnlitStar = Engine::MakeSprite("star");
    // Ids run from 1 to 5 in the order the children are added, which is the order OnStarClicked
    // relies on when it looks up child id - 1. Nothing but stars may be added to this node ahead
    // of them.
    for (int id = 1; id <= RatePopup::StarCount; ++id) {
        const std::string name = "Star" + std::to_string(id);
        Node* star = Ui::Panel(stars, name.c_str(), RectTransform::Centered({120, 120}), Theme::Text);
        star->GetComponent<Engine::Image>()->SetSprite(views.UnlitStar);
        // The id is captured by value, so each star keeps its own number after the loop has moved
        // on.
        star->AddComponent<Engine::Button>()->OnClick().Subscribe([popup, id] { popup->OnStarClicked(id); });
        Services::AudioLayout::AddClickSound(*star);
    }
    views.Stars = stars;
    Ui::ReverseRowInFarsi(stars);
    views.RateButton = Ui::TextButton(frame.Window, "RateButton", frame.ButtonRect(Theme::ButtonSize), "rate_button",
                                      [popup] { popup->OnRateBtnClicked(); });
    popup->SetViews(views);
    frame.Root->SetActive(false);
    return popup;
}

SupportPopup* BuildSupport(Node* holder) {
    auto* popup = holder->AddComponent<SupportPopup>();
    Ui::PopupFrameOptions options;
    options.WindowSize = Theme::PopupWindow;
    options.TitleKey = "support_popup_title";
    Ui::PopupFrame frame = Ui::PopupFrame::Build(holder, "SupportPopup", popup, options);
    Ui::KeyText(frame.Window, "Text", frame.BodyRect(200), Theme::TextFont, "support_popup_text");
    // The two buttons share the button row, at equal distances left and right of the middle.
    Ui::TextButton(frame.Window, "HelpButton", frame.ButtonRect(Theme::RowButtonSize, -Theme::RowButtonX), "support_help_button",
                   [popup] { popup->OnHelpBtn(); });
    Ui::TextButton(frame.Window, "EmailButton", frame.ButtonRect(Theme::RowButtonSize, Theme::RowButtonX), "support_email_button",
                   [popup] { popup->OnEmailBtn(); });
    // The whole window is passed here, since the buttons are its direct children and have no row
    // node of their own.
    Ui::MirrorRowInFarsi(frame.Window);
    frame.Root->SetActive(false);
    return popup;
}

} // namespace

SideMenuLayout::Result SideMenuLayout::Build(Node& popups, Services::Popup* googleLoginPopup) {
    Node* holder = popups.CreateChild("SideMenu");
    holder->Rect() = RectTransform::Stretch();
    // The popups take their views before they are created.
    holder->SetActive(false);

    // The side menu first: the popups it opens are added after it and so lie in front of it.
    auto* burger = holder->AddComponent<BurgerMenuPopup>();
    Ui::PopupFrameOptions options;
    options.WindowSize = Theme::SideMenuWindow;
    Ui::PopupFrame frame = Ui::PopupFrame::Build(holder, "BurgerMenuPopup", burger, options);
    Node* entries = frame.Window->CreateChild("Entries");
    // Leaves one margin at the sides and the bottom, and 80 more at the top. In a window 1000 high
    // with a margin of 40 the column is 840 high and centred at -40, so it runs from 380 down to
    // -460: 120 below the window's top and 40 above its bottom.
    entries->Rect() = RectTransform::Centered(Theme::SideMenuWindow - Vec2{2 * Theme::Margin, 2 * Theme::Margin + 80}, {0, -40});
    auto* column = entries->AddComponent<Engine::LinearLayoutGroup>(Engine::LinearLayoutGroup::Axis::Vertical);
    column->SetSpacing(Theme::RowSpacing * 2);
    column->SetChildAlignment(Engine::ChildAlignment::UpperCenter);
    // The index serves three purposes: it picks the node name, picks the text key and is the
    // Buttons value sent on a press. The two tables must therefore follow the enum's order, and a
    // new entry needs the enum, both tables and this bound changed together.
    for (int type = 0; type < 6; ++type)
        Ui::TextButton(entries, EntryNames[type], RectTransform::Centered(Theme::SideMenuButtonSize), EntryKeys[type],
                       [burger, type] { burger->OnBtnClicked(type); }, Theme::ButtonFont, Theme::SecondaryButton);

    BurgerMenuPopup::Views views;
    // May be null here; the sign-in popup can be supplied later through SetGoogleLoginPopup.
    views.GoogleLoginPopup = googleLoginPopup;
    views.Rate = BuildRate(holder);
    views.Support = BuildSupport(holder);
    views.Settings = SettingsLayout::Build(*holder);
    // Called only after all three popups exist, because SetViews checks the struct and then keeps
    // a copy, so later changes to the local one would be lost.
    burger->SetViews(views);
    frame.Root->SetActive(false);

    auto* manager = holder->AddComponent<BurgerMenuManager>();
    manager->SetPopup(burger);
    // From here the components are awake, while the menu and its popups remain closed behind their
    // inactive roots.
    holder->SetActive(true);
    return {manager, burger, views.Settings};
}

} // namespace Quillmere::Menu
