/*
 * Assembles a popup's node tree and its opening and closing behaviour. Build makes a stretched
 * backdrop as the root, a window inside it and the optional title and close button, then gives the
 * root's animator two scale clips for the window. An event at the end of the closing clip restores
 * the window's scale and hands over to ClosePopup, or hides the root directly when there is no
 * popup component. The callbacks hold pointers to nodes and components, not to the frame, which is
 * returned by value. BodyRect and ButtonRect work from the window size and title that Build
 * stores.
 */
#include "client/ui/PopupFrame.h"

#include "client/services/audio/AudioLayout.h"
#include "client/services/localization/LocalizedLanguage.h"
#include "client/services/localization/Localize.h"
#include "client/services/popups/ClosePopup.h"
#include "client/services/popups/Popup.h"
#include "client/ui/LayoutKit.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Ease.h"
#include "engine/scene/DrawLayer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <utility>

namespace Quillmere::Ui {
namespace {

using Engine::AnimationClip;
using Engine::AnimationTrack;
using Engine::Node;
using Engine::RectTransform;
using Engine::Vec2;
using Engine::Vec3;

// The window's scale from `from` to `to` along an easing curve, sampled into keys (a clip blends its keys
// linearly). The first and last keys are exactly `from` and `to`.
AnimationClip ScaleClip(const char* name, Node* window, float from, float to, float seconds, Engine::Ease ease) {
    AnimationClip clip;
    clip.Name = name;
    clip.Length = seconds;
    AnimationTrack track;
    track.Target = window->GetHandle();
    track.Which = AnimationTrack::Property::Scale;
    // Twelve steps give thirteen keys. Closing from 1 to 0.9 in 0.15 seconds with InQuad, key 6
    // has t = 0.5 and an eased value of 0.25, so the scale is 0.975 at 0.075 seconds.
    constexpr int Steps = 12;
    for (int k = 0; k <= Steps; ++k) {
        const float t = static_cast<float>(k) / Steps;
        // The last key takes `to` directly, because the computed sum could miss it by a rounding
        // error.
        const float s = k == Steps ? to : from + (to - from) * Engine::Evaluate(ease, t);
        track.Keys.push_back({seconds * t, Vec3{s, s, 1}});
    }
    clip.Tracks.push_back(std::move(track));
    return clip;
}

// The close button sits in the top corner where the text starts: right in English, left in Farsi.
Node* AddCloseButton(Node* window, Vec2 windowSize, std::function<void()> onClick) {
    const Vec2 size = Theme::CloseButtonSize;
    // This is the button's centre, measured from the window's middle, with half a margin left to
    // both edges. For an 860 by 560 window it is x = 430 - 20 - 45 = 365 and y = 280 - 20 - 45 =
    // 215; Farsi uses -365 and 215.
    const Vec2 corner{windowSize.x / 2 - Theme::Margin / 2 - size.x / 2, windowSize.y / 2 - Theme::Margin / 2 - size.y / 2};
    Node* button = Panel(window, "CloseButton", RectTransform::Centered(size, corner), Theme::DangerButton);
    button->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Theme::ButtonSprite));
    // The callback is subscribed without a check, since Build supplies a default when the options
    // have none.
    button->AddComponent<Engine::Button>()->OnClick().Subscribe(std::move(onClick));
    Services::AudioLayout::AddClickSound(*button);
    Text(button, "Label", RectTransform::Stretch(), Theme::ButtonFont)->SetText("X");
    auto* placement = button->AddComponent<Services::Localize>();
    placement->Target = Services::TargetComponent::ElementRect;
    const auto english = static_cast<std::size_t>(Services::LanguageIndex(Services::LocalizedLanguage::English));
    const auto farsi = static_cast<std::size_t>(Services::LanguageIndex(Services::LocalizedLanguage::Farsi));
    placement->ElementRectProperties[english] = {corner, size};
    placement->ElementRectProperties[farsi] = {{-corner.x, corner.y}, size};
    return button;
}

} // namespace

PopupFrame PopupFrame::Build(Node* parent, const char* name, Services::Popup* popup, const PopupFrameOptions& options) {
    PopupFrame frame;
    frame.WindowSize = options.WindowSize;
    frame.Root = Panel(parent, name, RectTransform::Stretch(), options.BackdropColor);
    if (popup)
        popup->SetRoot(frame.Root);
    frame.Window = Panel(frame.Root, WindowName, RectTransform::Centered(options.WindowSize), options.WindowColor);
    frame.Window->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Theme::WindowSprite));

    // Without a key, Title stays null, and BodyRect reads that as leave to start the body higher
    // up.
    if (!options.TitleKey.empty()) {
        const RectTransform rect = RectTransform::Centered(
            {frame.InnerWidth(), Theme::TitleHeight},
            {0, options.WindowSize.y / 2 - Theme::TitleInset});
        frame.Title = KeyText(frame.Window, "Title", rect, Theme::TitleFont, options.TitleKey)
                          ->GetNode()->GetComponent<Services::Localize>();
    }

    // The animator has to exist before the close button, whose default callback may capture it.
    // The states can be added later, because that callback looks up "Close" only when pressed.
    frame.Animator = frame.Root->AddComponent<Engine::Animator>();
    Engine::Animator* animator = frame.Animator;
    if (options.CloseButton) {
        std::function<void()> onClose = options.OnClose;
        // A callback from the options replaces the default entirely, so it must start the closing
        // itself if the popup is to close.
        if (!onClose) {
            if (popup)
                onClose = [popup] { popup->OnBackButtonClick(); };
            else
                onClose = [animator] { animator->Play(CloseState); };
        }
        frame.CloseButton = AddCloseButton(frame.Window, options.WindowSize, std::move(onClose));
    }

    animator->AddState(ScaleClip(StartState, frame.Window, options.ClosedScale, 1, options.AnimationSeconds, Theme::PopupOpenEase));
    AnimationClip close = ScaleClip(CloseState, frame.Window, 1, options.ClosedScale, options.AnimationSeconds,
                                    Theme::PopupCloseEase);
    std::function<void()> hide;
    if (popup) {
        auto* closer = frame.Root->AddComponent<Services::ClosePopup>(popup);
        hide = [closer] { closer->DisablePopup(); };
    } else {
        hide = [root = frame.Root] { root->SetActive(false); };
    }
    // The finished clip would otherwise hold the window at its closed scale when the popup shows again
    // without playing "Start".
    close.Events.push_back({options.AnimationSeconds, "DisablePopup",
        [animator, window = frame.Window, hide = std::move(hide)] {
            // The scale is set after the reset, so the window ends at 1 whatever the reset leaves
            // on it. Hiding comes last, once both are restored.
            animator->Reset();
            window->SetScale(Vec3{1, 1, 1});
            hide();
        }});
    // The clip is moved away here, so its event must already be in place.
    animator->AddState(std::move(close));
    return frame;
}

// The component sits on the holder, not on the frame's root, so HeldPopup::Finish can hide the
// root while the holder stays active.
Node* PopupFrame::Holder(Node* parent, const char* name, int sortingOrder) {
    Node* holder = parent->CreateChild(name);
    holder->Rect() = RectTransform::Stretch();
    holder->AddComponent<Engine::DrawLayer>(sortingOrder);
    return holder;
}

// The top edge is fixed and the block grows downwards. In a window 640 tall with a title, the top
// is 320 - 150 = 170, so a height of 260 puts the centre at 40 and the bottom at -90. Nothing here
// keeps a taller block clear of the button row.
RectTransform PopupFrame::BodyRect(float height) const {
    const float top = WindowSize.y / 2 - (Title ? Theme::BodyInsetUnderTitle : Theme::Margin);
    return RectTransform::Centered({InnerWidth(), height}, {0, top - height / 2});
}

// In a window 640 tall, the default inset puts the centre at -(320 - 100) = -220. Two buttons 340
// wide at x = -200 and 200, which is Theme::RowButtonX, leave a gap of 60. The x is not mirrored
// for Farsi here.
RectTransform PopupFrame::ButtonRect(Vec2 size, float x, float rowInset) const {
    return RectTransform::Centered(size, {x, -(WindowSize.y / 2 - rowInset)});
}

} // namespace Quillmere::Ui
