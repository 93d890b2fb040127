/*
 * Builds the wheel section and its popup in code and wires them to each other. The section's
 * button opens the popup, and the popup holds the section so that it can pass on the next spin
 * time. Slot positions, slot rotations and spin clips all derive from the same slot angle, which
 * is what makes a clip end with the right slot under the pointer. Slot order, clip names and the
 * popup's item list must therefore stay in step.
 */
#include "client/menu/wheel/WheelOfFortuneLayout.h"

#include "client/account/time/Timer.h"
#include "client/menu/common/MenuLayoutKit.h"
#include "client/menu/common/RewardRow.h"
#include "client/menu/wheel/ShopWheelOfFortuneSectionManager.h"
#include "client/menu/wheel/WheelOfFortuneItem.h"
#include "client/menu/wheel/WheelOfFortunePopup.h"
#include "client/services/localization/Localize.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/PopupFrame.h"
#include "client/ui/Theme.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace Quillmere::Menu {
namespace {

namespace Theme = Ui::Theme;
using Engine::Node;
using Engine::RectTransform;
using Engine::Vec2;
using Engine::Vec3;

// With eight slots this is 45 degrees.
constexpr float SlotDegrees = 360.0f / WheelOfFortuneLayout::SlotCount;

// Slot i sits at the top turned clockwise by i slots; turning the wheel back by i slots brings it under the
// pointer.
Vec2 SlotPosition(int slot) {
    // Angles are measured counter-clockwise from the right, so the top is 90 degrees. Slot 0 gives
    // 90 (top), slot 2 gives 90 - 2 * 45 = 0 (right) and slot 4 gives -90 (bottom).
    const float radians = (90.0f - slot * SlotDegrees) * std::numbers::pi_v<float> / 180.0f;
    return {Theme::WheelRadius * std::cos(radians), Theme::WheelRadius * std::sin(radians)};
}

Engine::AnimationClip SpinClip(int slot, Node* wheel) {
    // Positive rotation is counter-clockwise and undoes the slot's clockwise offset; the full
    // turns only add travel. Slot 2 rests at 4 * 360 + 2 * 45 = 1530 degrees, which looks the same
    // as 90.
    const float rest = WheelOfFortuneLayout::FullTurns * 360.0f + slot * SlotDegrees;
    const float t = WheelOfFortuneLayout::SpinSeconds;
    Engine::AnimationClip clip;
    // The popup plays its clip by this name, the reward index plus one, so both sides must count
    // the same way.
    clip.Name = std::to_string(slot + 1);
    clip.Length = t;
    Engine::AnimationTrack turn;
    turn.Target = wheel->GetHandle();
    turn.Which = Engine::AnimationTrack::Property::Rotation;
    // A short pull back against the spin, then away at full speed and a long, smooth run-out (a quartic
    // ease-out) that creeps just past the slot and settles back onto it. It rests a little before the clip
    // ends: the popup stops the wheel when the spin's time is up, which may come a frame before the clip's
    // end, and the wheel must be on its slot by then.
    using Engine::Ease;
    // 4.5 - 0.25 puts the rest at 4.25 seconds. For slot 2 the keys are then 0 degrees at 0 s, -8
    // at 0.27 s, 1533 at 3.85 s, 1530 at 4.25 s and 1530 still at 4.5 s.
    const float settled = t - WheelOfFortuneLayout::RestBeforeEndSeconds;
    turn.Keys = {{0, Vec3{0, 0, 0}}, {t * 0.06f, Vec3{0, 0, -WheelOfFortuneLayout::WindUpDegrees}, Ease::OutQuad},
                 {settled - 0.4f, Vec3{0, 0, rest + WheelOfFortuneLayout::SettleDegrees}, Ease::OutQuart},
                 {settled, Vec3{0, 0, rest}, Ease::InOutSine}, {t, Vec3{0, 0, rest}}};
    clip.Tracks.push_back(std::move(turn));
    return clip;
}

WheelOfFortunePopup* BuildPopup(Node* popups, ShopWheelOfFortuneSectionManager* section) {
    Node* holder = MenuLayoutKit::PopupHolder(popups, "WheelOfFortune", MenuLayoutKit::WheelPopupOrder);
    auto* popup = holder->AddComponent<WheelOfFortunePopup>();
    Ui::PopupFrameOptions options;
    options.WindowSize = {Theme::MenuPopupWindow.x, Theme::MenuPopupWindow.y * 0.8f};
    options.TitleKey = "wheel_of_fortune_title";
    Ui::PopupFrame frame = Ui::PopupFrame::Build(holder, "Popup", popup, options);

    // Slot centres lie on the wheel's radius, so half a slot height sticks out on each side; the
    // diameter adds both halves.
    const float diameter = 2 * Theme::WheelRadius + Theme::WheelSlotSize.y;
    constexpr float wheelY = -20;
    Node* wheel = Ui::Panel(frame.Window, "Wheel", RectTransform::Centered({diameter, diameter}, {0, wheelY}), Theme::Picture);
    wheel->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Theme::WheelSprite));
    wheel->GetComponent<Engine::Image>()->SetRaycastTarget(false);
    WheelOfFortunePopup::Views views;
    for (int slot = 0; slot < WheelOfFortuneLayout::SlotCount; ++slot) {
        const std::string name = "Slot" + std::to_string(slot + 1);
        RewardRow row = RewardRow::Build(wheel, name.c_str(), RectTransform::Centered(Theme::WheelSlotSize, SlotPosition(slot)));
        // Turned by the same angle as its position, so each slot's upper edge faces outward and
        // its content stands upright when it reaches the pointer.
        row.Root->SetRotation({0, 0, -slot * SlotDegrees});
        auto* item = row.Root->AddComponent<WheelOfFortuneItem>();
        item->SetViews(row);
        // Items are added in slot order because the popup pairs them with the rewards by index.
        views.Items.push_back(item);
    }
    // Centred on the top edge of the wheel's square. It is a child of the window and not of the
    // wheel, so it stays put while the wheel turns.
    auto* pointer = Ui::Panel(frame.Window, "Pointer", RectTransform::Centered(Theme::WheelPointerSize, {0, wheelY + diameter / 2}),
                              Theme::Picture)->GetComponent<Engine::Image>();
    pointer->SetSprite(Engine::MakeSprite(Theme::WheelPointerSprite));
    pointer->SetPreserveAspect(true);
    pointer->SetRaycastTarget(false);

    views.SpinAnimation = wheel->AddComponent<Engine::Animator>();
    // The popup disables the animator after a spin, and the wheel must then stay on the slot it
    // reached.
    views.SpinAnimation->SetKeepStateOnDisable(true);
    for (int slot = 0; slot < WheelOfFortuneLayout::SlotCount; ++slot)
        views.SpinAnimation->AddState(SpinClip(slot, wheel));
    // Off until a spin: WheelOfFortunePopup::Spin enables it just before playing a clip.
    views.SpinAnimation->SetEnabled(false);
    views.Section = section;
    Ui::TextButton(frame.Window, "SpinButton", frame.ButtonRect(Theme::ButtonSize), "wheel_of_fortune_spin_button",
                   [popup] { popup->OnSpinButtonClick(); });
    popup->SetViews(views);
    // Starts hidden; the popup's Initialize shows it once the slots are filled.
    frame.Root->SetActive(false);
    return popup;
}

} // namespace

ShopWheelOfFortuneSectionManager* WheelOfFortuneLayout::Build(Node* page, Node* popups) {
    Node* holder = page->CreateChild(SectionName);
    holder->Rect() = RectTransform::Centered({Theme::MenuPopupWindow.x, 2 * Theme::WideButtonSize.y},
                                             {0, Theme::ScreenSize.y / 4});
    auto* section = holder->AddComponent<ShopWheelOfFortuneSectionManager>();
    Node* button = Ui::TextButton(holder, "Button", RectTransform::Stretch(), "wheel_of_fortune_title",
                                  [section] { section->OnWheelOfFurtuneButtonInShopClick(); }, Theme::TitleFont,
                                  Theme::SecondaryButton);
    // The title sits 50 units above the button's centre and the timer label 50 below, so both fit
    // on one button.
    button->Find("Label")->Rect() = RectTransform::Centered({Theme::MenuPopupWindow.x, Theme::TitleHeight}, {0, 50});
    Engine::TextLabel* label = Ui::KeyText(button, "Timer",
        RectTransform::Centered({Theme::MenuPopupWindow.x, Theme::TitleHeight}, {0, -50}), Theme::BodyFont,
        ShopWheelOfFortuneSectionManager::TimerKey);
    ShopWheelOfFortuneSectionManager::Views views;
    views.TimerLocalize = label->GetNode()->GetComponent<Services::Localize>();
    views.Timer = holder->AddComponent<Account::Timer>();
    // The timer and the section share this one label: the timer counts on it, and OnSpinReady
    // later swaps its key for the "available" text.
    views.Timer->SetRemainingTimeLocalize(views.TimerLocalize);
    // The section has to exist first because the popup's views keep a pointer to it; the popup in
    // turn completes the section's views.
    views.Popup = BuildPopup(popups, section);
    section->SetViews(views);
    return section;
}

} // namespace Quillmere::Menu
