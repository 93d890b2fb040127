/*
 * Assembles a round button, its hint bubble and the two-state animator that shows and hides the
 * bubble. InfoButton drives the animator through one flag: a press sets it and the timed
 * Deactivate clears it. The whole tree is built inactive and switched on last, when the component
 * has its views and hint key.
 */
#include "client/menu/sidemenu/InfoButtonLayout.h"

#include "client/menu/sidemenu/InfoButton.h"
#include "client/services/audio/AudioLayout.h"
#include "client/services/localization/Localize.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/Theme.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"

namespace Quillmere::Menu {

InfoButton* InfoButtonLayout::Build(Engine::Node& parent, const char* name, Engine::Vec2 position, const std::string& hintKey) {
    namespace Theme = Ui::Theme;
    using Engine::RectTransform;
    Engine::Node* node = Ui::Panel(&parent, name, RectTransform::Centered(Theme::IconSize, position), Theme::SecondaryButton);
    node->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Theme::RoundButtonSprite));
    // InfoButton::Awake hides the bubble through its views, so it must not run before SetViews.
    node->SetActive(false);
    // Above the middle, clear of the round button's lip.
    Ui::Text(node, "Label", RectTransform::Centered(Theme::IconSize, {0, 4}), Theme::ButtonFont)->SetText("i");
    auto* info = node->AddComponent<InfoButton>();
    InfoButton::Views views;
    // The x offset lines up the right edges: with a bubble 400 wide and an icon 100 wide the
    // centre moves to -150, and -150 + 200 gives 50, the icon's own right edge. The y offset puts
    // the bubble's top at the icon's bottom.
    views.Bubble = Ui::Panel(node, BubbleName,
                             RectTransform::Centered(Theme::HintBubbleSize, {-(Theme::HintBubbleSize.x - Theme::IconSize.x) / 2,
                                                                               -(Theme::IconSize.y + Theme::HintBubbleSize.y) / 2}),
                             Theme::Window);
    // The button stands in the corner where the text starts, its bubble opening towards the middle.
    Ui::MirrorInFarsi(node);
    Ui::MirrorInFarsi(views.Bubble);
    views.HintLabel = Ui::KeyText(views.Bubble, "Hint", RectTransform::Stretch(), Theme::SmallFont, hintKey)
                          ->GetNode()->GetComponent<Services::Localize>();
    // The bubble shows while the flag is set and hides when it clears.
    auto* animator = views.Bubble->AddComponent<Engine::Animator>();
    // Each clip has one key that sets the bubble's active flag, so changing state is what shows or
    // hides it.
    for (const bool shown : {true, false}) {
        Engine::AnimationClip clip;
        clip.Name = shown ? "Shown" : "Hidden";
        Engine::AnimationTrack track;
        track.Target = views.Bubble->GetHandle();
        track.Which = Engine::AnimationTrack::Property::Active;
        track.Keys = {{0, Engine::Vec3{shown ? 1.0f : 0.0f, 0, 0}}};
        clip.Tracks.push_back(std::move(track));
        animator->AddState(std::move(clip));
    }
    // The Hidden clip switches off the node that carries this animator, so the state has to
    // outlast that for the next press to lead from Hidden to Shown.
    animator->SetKeepStateOnDisable(true);
    animator->AddTransition("Shown", "Hidden", InfoButton::ActivateFlag, false);
    animator->AddTransition("Hidden", "Shown", InfoButton::ActivateFlag, true);
    // Awake hides the bubble before the first press, so that press activates it with the flag set
    // and Shown is already the right state.
    animator->SetDefaultState("Shown");
    views.BubbleAnimator = animator;
    info->SetViews(views);
    info->Initialize(hintKey);
    node->AddComponent<Engine::Button>()->OnClick().Subscribe([info] { info->OnButtonClick(); });
    Services::AudioLayout::AddClickSound(*node);
    node->SetActive(true);
    return info;
}

} // namespace Quillmere::Menu
