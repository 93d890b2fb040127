#include "client/ui/DialogPopupLayout.h"

#include "client/services/localization/LocalizationKey.h"
#include "client/services/localization/Localize.h"
#include "client/services/popups/DialogPopupManager.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/PopupFrame.h"
#include "engine/animation/Animator.h"
#include "engine/scene/DrawLayer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/TextLabel.h"

#include <utility>

namespace Quillmere::Ui {

namespace {

using Engine::Node;
using Engine::RectTransform;
using Services::DialogPopupManager;
using Services::LocalizationKey;

// Works only on a button made by TextButton, which names its text child "Label" and gives it a
// Localize; neither lookup is checked for null.
Services::Localize* ButtonLabel(Node* button) {
    return button->Find("Label")->GetComponent<Services::Localize>();
}

} // namespace

DialogPopupManager* DialogPopupLayout::Build(Node* parent, int sortingOrder) {
    Node* holder = parent->CreateChild("DialogPopupManager");
    holder->Rect() = RectTransform::Stretch();
    holder->AddComponent<Engine::DrawLayer>(sortingOrder);
    auto* manager = holder->AddComponent<DialogPopupManager>();
    DialogPopupManager::Views views;

    PopupFrame dialog = PopupFrame::Build(holder, DialogName, manager,
        {.WindowSize = Theme::DialogWindow, .CloseButton = false});
    views.DialogAnimator = dialog.Animator;
    // The text is set for every message; its label has no key of its own.
    views.DialogText = Text(dialog.Window, "Text", dialog.BodyRect(Theme::DialogTextHeight), Theme::BodyFont)
                           ->GetNode()->AddComponent<Services::Localize>();
    views.CloseButton = TextButton(dialog.Window, "CloseButton",
        dialog.ButtonRect(Theme::ButtonSize, 0, Theme::CompactButtonRowInset), LocalizationKey("ok_button"),
        [manager] { manager->ClosePopup(); });
    Node* yesNo = dialog.Window->CreateChild("YesNoButtons");
    views.YesNoButtons = yesNo;
    yesNo->Rect() = dialog.ButtonRect({2 * Theme::ButtonSize.x + Theme::ButtonSpacing, Theme::ButtonSize.y}, 0,
        Theme::CompactButtonRowInset);
    auto* row = yesNo->AddComponent<Engine::LinearLayoutGroup>(Engine::LinearLayoutGroup::Axis::Horizontal);
    row->SetSpacing(Theme::ButtonSpacing);
    row->SetChildAlignment(Engine::ChildAlignment::MiddleCenter);
    ReverseRowInFarsi(yesNo);
    // The questions asked with two buttons (leave the game, give up the match) confirm something that cannot
    // be taken back, so the confirming button is the danger colour and the one that keeps things is the safe one.
    views.YesLabel = ButtonLabel(TextButton(yesNo, "YesButton", RectTransform::Centered(Theme::ButtonSize),
        LocalizationKey("yes_button"), [manager] { manager->OnYesButtonClick(); }, Theme::ButtonFont, Theme::DangerButton));
    views.NoLabel = ButtonLabel(TextButton(yesNo, "NoButton", RectTransform::Centered(Theme::ButtonSize),
        LocalizationKey("no_button"), [manager] { manager->OnNoButtonClick(); }, Theme::ButtonFont, Theme::SafeButton));

    // The loading indicator stops presses while a request is under way.
    Node* loading = Panel(holder, LoadingName, RectTransform::Stretch(), Theme::LoadingBackdrop);
    Node* spinner = Panel(loading, "Spinner", RectTransform::Centered(Theme::SpinnerSize, Theme::SpinnerPosition), Theme::Spinner);
    spinner->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Theme::SpinnerSprite));
    // The ring of dots turns a step at a time, clockwise, for as long as the indicator shows.
    auto* turning = spinner->AddComponent<Engine::Animator>();
    turning->AddState(LoopClip("Turn", Theme::SpinnerTurnSeconds, spinner, Engine::AnimationTrack::Property::Rotation,
                               {{0, {0, 0, 0}}, {Theme::SpinnerTurnSeconds, {0, 0, -360}}}));
    turning->SetDefaultState("Turn");
    KeyText(loading, "Text", RectTransform::Centered(Theme::LoadingTextSize, Theme::LoadingTextPosition),
        Theme::SmallFont, LocalizationKey("loading_text"));
    views.LoadingIndicator = loading;

    // The connection-lost indicator is no popup of the back key's, but it opens and closes as one.
    PopupFrame lost = PopupFrame::Build(holder, ConnectionLostName, nullptr,
        {.WindowSize = Theme::AlertWindowSize, .WindowColor = Theme::AlertWindow, .BackdropColor = Theme::LostBackdrop,
         .CloseButton = false, .AnimationSeconds = DialogPopupManager::ConnectionLostHideDelay,
         .ClosedScale = Theme::AlertClosedScale});
    KeyText(lost.Window, "Text", RectTransform::Stretch(), Theme::AlertFont, LocalizationKey("connection_lost_text"));
    views.ConnectionLost = lost.Root;
    views.ConnectionLostAnimator = lost.Animator;

    manager->SetViews(views);
    for (Node* hidden : {dialog.Root, loading, lost.Root})
        hidden->SetActive(false);
    views.CloseButton->SetActive(false);
    yesNo->SetActive(false);
    return manager;
}

} // namespace Quillmere::Ui
