/*
 * Builds the node tree of a screen's dialog and wires it to its manager. A holder that stays shown
 * carries the draw layer and the manager; under it hang three separately hidden panels. Build
 * collects pointers to the parts while creating them and hands them over together at the end.
 * Button presses and the end of the closing animation call back into the manager, which plays the
 * animations by their state names.
 */
#include "client/services/popups/DialogPopupLayout.h"

#include "client/services/localization/LocalizationKey.h"
#include "client/services/localization/Localize.h"
#include "client/services/popups/ClosePopup.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/scene/DrawLayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/scene/Node.h"
#include "engine/ui/TextLabel.h"

namespace Quillmere::Services {

namespace {

using Engine::AnimationClip;
using Engine::AnimationEvent;
using Engine::AnimationTrack;
using Engine::Node;
using Engine::RectTransform;
using Engine::Vec2;
using Engine::Vec3;

Node* Panel(Node* parent, const char* name, RectTransform rect, Engine::Color color) {
    Node* node = parent->CreateChild(name);
    node->Rect() = rect;
    node->AddComponent<Engine::Image>()->SetColor(color);
    return node;
}

Localize* Label(Node* parent, const char* name, RectTransform rect, float size, std::string_view key) {
    Node* node = parent->CreateChild(name);
    node->Rect() = rect;
    auto* text = node->AddComponent<Engine::TextLabel>();
    text->SetFontSize(size);
    text->SetAlignment(Engine::TextAlignment::Center);
    // Labels let presses through, so that a caption does not block the button beneath it.
    text->SetRaycastTarget(false);
    auto* localize = node->AddComponent<Localize>();
    localize->LocalizedString.key = std::string(key);
    return localize;
}

AnimationClip ScaleClip(const char* name, Node* target, float from, float to, float seconds) {
    AnimationClip clip;
    clip.Name = name;
    clip.Length = seconds;
    AnimationTrack track;
    track.Target = target->GetHandle();
    track.Which = AnimationTrack::Property::Scale;
    track.Keys = {{0, Vec3{from, from, 1}}, {seconds, Vec3{to, to, 1}}};
    clip.Tracks.push_back(std::move(track));
    return clip;
}

// The label argument receives the caption for callers whose captions change later; the close
// button passes null because its caption stays fixed.
Node* DialogButton(Node* parent, const char* name, RectTransform rect, std::string_view key, Localize** label,
    std::function<void()> onClick) {
    Node* node = Panel(parent, name, rect, {0.18f, 0.55f, 0.34f, 1});
    node->AddComponent<Engine::Button>()->OnClick().Subscribe(std::move(onClick));
    Localize* text = Label(node, "Label", RectTransform::Stretch(), 40, key);
    if (label)
        *label = text;
    return node;
}

} // namespace

DialogPopupManager* DialogPopupLayout::Build(Node* parent, int sortingOrder) {
    Node* holder = parent->CreateChild("DialogPopupManager");
    holder->Rect() = RectTransform::Stretch();
    holder->AddComponent<Engine::DrawLayer>(sortingOrder);
    auto* manager = holder->AddComponent<DialogPopupManager>();
    DialogPopupManager::Views views;

    // The dialog: a dimmed backdrop that catches presses, and the window over it.
    Node* dialog = Panel(holder, DialogName, RectTransform::Stretch(), {0, 0, 0, 0.6f});
    manager->SetRoot(dialog);
    Node* window = Panel(dialog, "Window", RectTransform::Centered({860, 560}), {0.12f, 0.14f, 0.22f, 1});
    // The text spans y from -80 to 240 (80 plus or minus 160) and the buttons -245 to -135, so
    // they do not overlap.
    views.DialogText = Label(window, "Text", RectTransform::Centered({780, 320}, {0, 80}), 44, "");
    views.CloseButton = DialogButton(window, "CloseButton", RectTransform::Centered({320, 110}, {0, -190}),
        LocalizationKey("ok_button"), nullptr, [manager] { manager->ClosePopup(); });
    Node* yesNo = window->CreateChild("YesNoButtons");
    views.YesNoButtons = yesNo;
    yesNo->Rect() = RectTransform::Centered({700, 110}, {0, -190});
    // Two buttons of 320 and the spacing of 60 fill the row's 700 exactly.
    auto* row = yesNo->AddComponent<Engine::LinearLayoutGroup>(Engine::LinearLayoutGroup::Axis::Horizontal);
    row->SetSpacing(60);
    row->SetChildAlignment(Engine::ChildAlignment::MiddleCenter);
    DialogButton(yesNo, "YesButton", RectTransform::Centered({320, 110}), LocalizationKey("yes_button"), &views.YesLabel,
        [manager] { manager->OnYesButtonClick(); });
    DialogButton(yesNo, "NoButton", RectTransform::Centered({320, 110}), LocalizationKey("no_button"), &views.NoLabel,
        [manager] { manager->OnNoButtonClick(); });

    // The manager is the popup to hide, and its root is the dialog panel, so the holder stays
    // shown.
    auto* closer = dialog->AddComponent<Services::ClosePopup>(manager);
    views.DialogAnimator = dialog->AddComponent<Engine::Animator>();
    views.DialogAnimator->AddState(ScaleClip("Start", window, 0.9f, 1, DialogAnimationSeconds));
    AnimationClip close = ScaleClip("Close", window, 1, 0.9f, DialogAnimationSeconds);
    // The event sits at the clip's last moment, 0.15 seconds in. Without it the dialog would
    // shrink but stay shown, its backdrop still catching presses.
    close.Events.push_back(AnimationEvent{DialogAnimationSeconds, "DisablePopup", [closer] { closer->DisablePopup(); }});
    views.DialogAnimator->AddState(std::move(close));

    // The loading indicator stops presses while a request is under way.
    Node* loading = Panel(holder, LoadingName, RectTransform::Stretch(), {0, 0, 0, 0.35f});
    Panel(loading, "Spinner", RectTransform::Centered({140, 140}, {0, 40}), {1, 1, 1, 0.9f});
    Label(loading, "Text", RectTransform::Centered({600, 80}, {0, -80}), 36, LocalizationKey("loading_text"));
    views.LoadingIndicator = loading;

    Node* lost = Panel(holder, ConnectionLostName, RectTransform::Stretch(), {0, 0, 0, 0.7f});
    Node* lostWindow = Panel(lost, "Window", RectTransform::Centered({760, 300}), {0.3f, 0.08f, 0.1f, 1});
    Label(lostWindow, "Text", RectTransform::Stretch(), 42, LocalizationKey("connection_lost_text"));
    views.ConnectionLost = lost;
    views.ConnectionLostAnimator = lost->AddComponent<Engine::Animator>();
    // Both clips last as long as the manager's hide delay, so the shrinking ends as the timer
    // hides the panel and no event is needed here.
    views.ConnectionLostAnimator->AddState(
        ScaleClip("Start", lostWindow, 0.8f, 1, DialogPopupManager::ConnectionLostHideDelay));
    views.ConnectionLostAnimator->AddState(
        ScaleClip("Close", lostWindow, 1, 0.8f, DialogPopupManager::ConnectionLostHideDelay));

    // The manager keeps a copy, so a view filled in after this call would not reach it.
    manager->SetViews(views);
    for (Node* hidden : {dialog, loading, lost})
        hidden->SetActive(false);
    // The close button and the yes/no row share one place; each kind of message turns on just one
    // of them.
    views.CloseButton->SetActive(false);
    yesNo->SetActive(false);
    return manager;
}

} // namespace Quillmere::Services
