/*
 * Builds the tutorial's window with two overlapping steps, one button for both, and an animator
 * whose clips switch between the steps and shrink the window at the end. The component sits on the
 * outer node and the animator on the view inside it, so the component stays active while the view
 * is hidden. TutorialMainMenu shows the view to start the first clip and plays the other two by
 * name, so the state names and the outro's length are shared constants.
 */
#include "client/menu/shell/TutorialLayout.h"

#include "client/menu/shell/TutorialMainMenu.h"
#include "client/services/localization/Localize.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/Theme.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <initializer_list>
#include <utility>

namespace Quillmere::Menu {
namespace {

using Engine::AnimationClip;
using Engine::AnimationTrack;
using Engine::Node;
using Engine::RectTransform;
using Engine::Vec3;
namespace Theme = Ui::Theme;

// The flag travels in the key's x, 1 for shown and 0 for hidden. A single key at time 0 is enough,
// as nothing changes later in the clip.
AnimationTrack Shown(Node* node, bool shown) {
    AnimationTrack track;
    track.Target = node->GetHandle();
    track.Which = AnimationTrack::Property::Active;
    const float value = shown ? 1.0f : 0.0f;
    track.Keys = {{0, Vec3{value, 0, 0}}};
    return track;
}

AnimationTrack Scaled(Node* node, float from, float to, float seconds) {
    AnimationTrack track;
    track.Target = node->GetHandle();
    track.Which = AnimationTrack::Property::Scale;
    track.Keys = {{0, Vec3{from, from, 1}}, {seconds, Vec3{to, to, 1}}};
    return track;
}

// Each clip sets both steps, not just the one it shows, so it gives the right picture whichever
// clip ran before. The window's scale is animated here as well, which brings it back to 1 after an
// outro has shrunk it to 0.
AnimationClip Step(const char* name, Node* window, Node* step1, Node* step2, bool first) {
    AnimationClip clip;
    clip.Name = name;
    clip.Length = TutorialLayout::StepSeconds;
    clip.Tracks.push_back(Shown(step1, first));
    clip.Tracks.push_back(Shown(step2, !first));
    clip.Tracks.push_back(Scaled(window, Theme::PopupClosedScale, 1, TutorialLayout::StepSeconds));
    return clip;
}

} // namespace

TutorialMainMenu* TutorialLayout::Build(Node& parent, std::function<void(std::int32_t)> startFindMatch) {
    Node* holder = parent.CreateChild("Tutorial");
    holder->Rect() = RectTransform::Stretch();
    // Kept inactive while it is being built, so the component wakes only after its views are set.
    holder->SetActive(false);
    Node* view = Ui::Panel(holder, "View", RectTransform::Stretch(), Theme::Backdrop);
    // The same rounded window as every popup, taller: each step shows what it speaks of above its text.
    const Engine::Vec2 size = Theme::TutorialWindow;
    Node* window = Ui::Panel(view, "Window", RectTransform::Centered(size), Theme::Window);
    window->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Theme::WindowSprite));
    const auto step = [&](const char* name, const char* key, std::initializer_list<const char*> pictures) {
        Node* node = window->CreateChild(name);
        node->Rect() = RectTransform::Stretch();
        const float pictureY = size.y / 2 - Theme::Margin - Theme::TutorialPictureSize.y / 2;
        // Centres the row of pictures on x = 0. With pictures 200 wide and a margin of 40 the
        // pitch is 240, so four pictures start at -360 and end at 360, and three stand at -240, 0
        // and 240. The count becomes a float before the division, so an even number of pictures
        // keeps its half step.
        float x = -(static_cast<float>(pictures.size()) - 1) / 2 * (Theme::TutorialPictureSize.x + Theme::Margin);
        for (const char* sprite : pictures) {
            auto* image = Ui::Panel(node, "Picture", RectTransform::Centered(Theme::TutorialPictureSize, {x, pictureY}), Theme::Picture)
                              ->GetComponent<Engine::Image>();
            image->SetSprite(Engine::MakeSprite(sprite));
            image->SetPreserveAspect(true);
            image->SetRaycastTarget(false);
            x += Theme::TutorialPictureSize.x + Theme::Margin;
        }
        const float textTop = pictureY - Theme::TutorialPictureSize.y / 2 - Theme::RowSpacing;
        // The text fills what is left between the pictures and the button. In a window 1000 high
        // with a button inset of 100, a button height of 100 and a row spacing of 20, its lower
        // edge is -500 + 100 + 50 + 20 = -330.
        const float textBottom = -size.y / 2 + Theme::ButtonRowInset + Theme::ButtonSize.y / 2 + Theme::RowSpacing;
        Ui::KeyText(node, "Text", RectTransform::Centered({size.x - 2 * Theme::Margin, textTop - textBottom}, {0, (textTop + textBottom) / 2}),
                    Theme::TextFont, key);
        return node;
    };
    Node* step1 = step("Step1", "tutor_step1", {"die_3", "pawn_down", "token_Health", "token_Damage"});
    Node* step2 = step("Step2", "tutor_step2", {"die_4", "booster_2", "nuke_missile"});
    step2->SetActive(false);

    TutorialMainMenu::Views views;
    auto* component = holder->AddComponent<TutorialMainMenu>();
    Node* next = Ui::TextButton(window, "NextButton",
                                RectTransform::Centered(Theme::ButtonSize, {0, -(size.y / 2 - Theme::ButtonRowInset)}),
                                "tutor_next", [component] { component->Next(); });
    views.NextLabel = next->GetComponentInChildren<Services::Localize>(true);

    auto* animator = view->AddComponent<Engine::Animator>();
    animator->AddState(Step(Step01State, window, step1, step2, true));
    animator->AddState(Step(TutorialMainMenu::Step02State, window, step1, step2, false));
    AnimationClip outro;
    outro.Name = TutorialMainMenu::OutroState;
    // The same constant times the wait in EndRoutine, so the view is hidden just as the window
    // reaches zero; 1000 ms gives a clip of 1 second.
    outro.Length = TutorialMainMenu::OutroMilliseconds / 1000.0f;
    outro.Tracks.push_back(Scaled(window, 1, 0, outro.Length));
    animator->AddState(std::move(outro));
    animator->SetDefaultState(Step01State);
    views.Animator = animator;
    views.StartFindMatch = std::move(startFindMatch);
    component->SetViews(views);
    // The view is hidden before the holder is activated, otherwise the first step would start
    // playing as soon as the menu is built.
    view->SetActive(false);
    holder->SetActive(true);
    return component;
}

} // namespace Quillmere::Menu
