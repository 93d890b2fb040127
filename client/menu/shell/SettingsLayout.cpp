/*
 * Creates the settings popup's nodes, two switch rows and a language row, and connects them to a
 * SettingPopup component. The component is added first, because the frame and the button callbacks
 * need its pointer. The views are gathered in a local struct while the rows are built and handed
 * over in one call once it is filled. The frame's root is left inactive, so the popup stays closed
 * until something shows it.
 */
#include "client/menu/shell/SettingsLayout.h"

#include "client/menu/shell/SettingPopup.h"
#include "client/services/audio/AudioLayout.h"
#include "client/services/localization/Localize.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/PopupFrame.h"
#include "client/ui/Theme.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace Quillmere::Menu {
namespace {

using Engine::Node;
using Engine::RectTransform;
namespace Theme = Ui::Theme;

// A row: its localised name where the text starts, the switch on the other side.
Node* Row(Node* window, const char* name, const char* key, float y) {
    Node* row = window->CreateChild(name);
    const float width = Theme::SettingsWindow.x - 2 * Theme::Margin;
    row->Rect() = RectTransform::Centered({width, 130}, {0, y});
    // The name takes the left half of the row: at a width of 800 it is 400 wide and centred at
    // -200, so it spans -400 to 0, while the controls are centred at positive x.
    Ui::KeyText(row, "Name", RectTransform::Centered({width / 2, 130}, {-width / 4, 0}), Theme::BodyFont, key)
        ->SetAlignment(Engine::TextAlignment::Left);
    return row;
}

Engine::Image* Switch(Node* row, std::function<void()> onClick) {
    Node* icon = Ui::Panel(row, "Icon", RectTransform::Centered(Theme::IconSize + Engine::Vec2{20, 20}, {200, 0}), Theme::Text);
    icon->AddComponent<Engine::Button>()->OnClick().Subscribe(std::move(onClick));
    Services::AudioLayout::AddClickSound(*icon);
    return icon->GetComponent<Engine::Image>();
}

} // namespace

SettingPopup* SettingsLayout::Build(Node& popups) {
    Node* holder = popups.CreateChild("Settings");
    holder->Rect() = RectTransform::Stretch();
    auto* popup = holder->AddComponent<SettingPopup>();
    Ui::PopupFrameOptions options;
    options.WindowSize = Theme::SettingsWindow;
    options.TitleKey = "settings_title";
    Ui::PopupFrame frame = Ui::PopupFrame::Build(holder, "SettingPopup", popup, options);

    SettingPopup::Views views;
    const float top = Theme::SettingsWindow.y / 2 - Theme::BodyInsetUnderTitle;
    // Rows are 130 high and their centres 160 apart, which leaves gaps of 30. The first centre
    // lies 65, half a row, below the top of the body, so the row's upper edge meets that line.
    views.MusicIcon = Switch(Row(frame.Window, "Music", "settings_music", top - 65), [popup] { popup->OnToggleMusicBtn(); });
    views.SoundIcon = Switch(Row(frame.Window, "Sound", "settings_sound", top - 225), [popup] { popup->OnToggleSoundBtn(); });
    Node* language = Row(frame.Window, "Language", "settings_language", top - 385);
    views.Flag = Ui::Panel(language, "Flag", RectTransform::Centered(Theme::IconSize, {60, 0}), Theme::Text)
                     ->GetComponent<Engine::Image>();
    Node* button = Ui::TextButton(language, "Button", RectTransform::Centered({240, 110}, {260, 0}), SettingPopup::EnglishLabelKey,
                                  [popup] { popup->OnToggleLangBtn(); }, Theme::SmallFont);
    views.LanguageLabel = button->GetComponentInChildren<Services::Localize>(true);
    views.ActiveIcon = Engine::MakeSprite("switch_on");
    views.InactiveIcon = Engine::MakeSprite("switch_off");
    views.EnglishFlag = Engine::MakeSprite("flag_english");
    views.FarsiFlag = Engine::MakeSprite("flag_farsi");
    // A starting picture that matches the button's first label; Initialize puts the stored
    // language in its place.
    views.Flag->SetSprite(views.EnglishFlag);
    // The rows are looked up by the names given to Row above, so a renamed row must be renamed
    // here too.
    for (const char* row : {"Music", "Sound", "Language"})
        Ui::MirrorRowInFarsi(frame.Window->Find(row));
    popup->SetViews(views);
    frame.Root->SetActive(false);
    return popup;
}

} // namespace Quillmere::Menu
