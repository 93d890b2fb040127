/*
 * Shows one message at a time in the screen's dialog and runs the action tied to the button that
 * answers it. Showing a message sets the text, clears what the last message left behind, stores
 * the new actions and then opens the dialog; a click starts closing it and then runs the stored
 * action. The loading and connection-lost indicators have nodes of their own, but showing a
 * message also hides the loading one. The views must be set before a message is shown.
 */
#include "client/services/popups/DialogPopupManager.h"

#include "client/services/localization/LocalizationManager.h"
#include "client/services/localization/Localize.h"
#include "engine/animation/Animator.h"
#include "engine/support/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Quillmere::Services {

namespace {

constexpr const char* StartState = "Start";
constexpr const char* CloseState = "Close";
constexpr const char* HideConnectionLostStep = "HideConnectionLost";

void SetShown(Engine::Node* node, bool shown) {
    if (node)
        node->SetActive(shown);
}

void PlayIfPresent(Engine::Animator* animator, const char* state) {
    if (animator && animator->HasState(state))
        animator->Play(state);
}

} // namespace

DialogPopupManager* DialogPopupManager::FindOnScreen() {
    Engine::World* world = Engine::World::Current();
    return world ? world->ScreenRoot().GetComponentInChildren<DialogPopupManager>(true) : nullptr;
}

void DialogPopupManager::Awake() {
    Slot::Register(this);
}

void DialogPopupManager::OnDestroy() {
    Slot::Clear(this);
    // The base takes the popup off the back-key list, so this override has to call it.
    Popup::OnDestroy();
}

void DialogPopupManager::ShowServerError() {
    DialogPopupManager* dialog = Instance();
    if (!dialog) {
        Log::Warning("DialogPopupManager: no dialog on this screen for the server error");
        return;
    }
    dialog->ShowMessageWithCloseButton("dialog_popup_server_error");
}

void DialogPopupManager::ShowMessageWithCloseButton(std::string_view key, const ReplaceStrings& replaceStrings) {
    ShowMessageWithCloseButton(key, nullptr, replaceStrings);
}

void DialogPopupManager::ShowMessageWithCloseButton(std::string_view key, Action action,
    const ReplaceStrings& replaceStrings) {
    SetMessage(key, replaceStrings);
    // Has to run before the action is stored and the button shown, because it clears both.
    ResetButtons();
    closeButtonAction = std::move(action);
    views.CloseButton->SetActive(true);
    ShowDialog();
}

// The No button gets a null action here, so it only closes the dialog.
void DialogPopupManager::ShowMessageWithOkNoButtons(std::string_view key, Action okAction,
    const ReplaceStrings& replaceStrings) {
    ShowMessageWithOkNoButtons(key, "yes_button", "no_button", std::move(okAction), nullptr, replaceStrings);
}

void DialogPopupManager::ShowMessageWithOkNoButtons(std::string_view key, std::string_view okButtonKey,
    std::string_view noButtonKey, Action okAction, Action noAction, const ReplaceStrings& replaceStrings) {
    SetMessage(key, replaceStrings);
    ResetButtons();
    views.YesLabel->SetKey(okButtonKey);
    views.NoLabel->SetKey(noButtonKey);
    okButtonAction = std::move(okAction);
    noButtonAction = std::move(noAction);
    views.YesNoButtons->SetActive(true);
    ShowDialog();
}

void DialogPopupManager::SetMessage(std::string_view key, const ReplaceStrings& replaceStrings) {
    Log::Trace("dialog " + std::string(key));
    if (LocalizationManager::GetLocalizedValue(key).empty()) {
        // The text label would keep the previous message, which would then stand above the new buttons.
        Log::Warning("DialogPopupManager: no text for \"" + std::string(key) + "\"; showing the key");
        views.DialogText->SetText(key);
        return;
    }
    views.DialogText->SetKey(key, replaceStrings);
}

void DialogPopupManager::ResetButtons() {
    views.CloseButton->SetActive(false);
    views.YesNoButtons->SetActive(false);
    okButtonAction = nullptr;
    noButtonAction = nullptr;
    closeButtonAction = nullptr;
    views.YesLabel->SetKey("yes_button");
    views.NoLabel->SetKey("no_button");
    DisableLoadingUI();
}

void DialogPopupManager::ShowDialog() {
    SetShown(Root(), true);
    // Entering the opening state also stops a closing animation that would otherwise hide the new message.
    if (views.DialogAnimator->HasState(StartState))
        views.DialogAnimator->Play(StartState);
    else if (views.DialogAnimator->IsInState(CloseState))
        views.DialogAnimator->Reset();
}

// With a closing state the root is still shown while the action runs, and a message shown by that
// action replaces the closing animation in ShowDialog. Without one the root is hidden first, and
// ShowDialog shows it again.
void DialogPopupManager::CloseAndRun(Action action) {
    if (views.DialogAnimator->HasState(CloseState))
        views.DialogAnimator->Play(CloseState);
    else
        DisablePopup();
    if (action)
        action();
}

void DialogPopupManager::OnYesButtonClick() {
    // Runs from a copy: an action that shows another message reaches ResetButtons, which would
    // otherwise destroy the stored function while it is executing.
    Action action = okButtonAction;
    CloseAndRun(std::move(action));
}

void DialogPopupManager::OnNoButtonClick() {
    Action action = noButtonAction;
    CloseAndRun(std::move(action));
}

void DialogPopupManager::ClosePopup() {
    Action action = closeButtonAction;
    CloseAndRun(std::move(action));
}

void DialogPopupManager::OnBackButtonClick() {
    // ResetButtons hides the close button and a question leaves it hidden, so the back key does
    // nothing there.
    if (views.CloseButton->ActiveSelf())
        ClosePopup();
}

void DialogPopupManager::EnableLoadingUI() { views.LoadingIndicator->SetActive(true); }

void DialogPopupManager::DisableLoadingUI() { views.LoadingIndicator->SetActive(false); }

bool DialogPopupManager::IsLoadingShown() const {
    return views.LoadingIndicator->ActiveSelf();
}

void DialogPopupManager::EnableConnectionLostUI() {
    // Drops a hide still pending from the last loss. If the indicator goes off at 1.0 s and on
    // again at 1.1 s, the hide due at 1.25 s would otherwise remove it while the connection is
    // lost.
    CancelInvoke(HideConnectionLostStep);
    if (connectionLostShown)
        return;
    connectionLostShown = true;
    views.ConnectionLost->SetActive(true);
    PlayIfPresent(views.ConnectionLostAnimator, StartState);
    Log::Trace("connection-lost on");
}

void DialogPopupManager::DisableConnectionLostUI() {
    if (!connectionLostShown)
        return;
    connectionLostShown = false;
    PlayIfPresent(views.ConnectionLostAnimator, CloseState);
    // The node stays active for the delay so that the closing animation can be seen, though the
    // flag already reads false.
    Invoke(HideConnectionLostStep, ConnectionLostHideDelay, [this] { views.ConnectionLost->SetActive(false); });
    Log::Trace("connection-lost off");
}

} // namespace Quillmere::Services
