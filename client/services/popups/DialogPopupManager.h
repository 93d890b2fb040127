#pragma once
// The one dialog of a screen (a message with a close button, or a yes/no question) and the screen's
// loading and connection-lost indicators. Showing a message replaces the one shown, with its actions.

#include "client/services/popups/Popup.h"
#include "engine/scene/SingletonSlot.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Engine {
class Animator;
class Node;
}

namespace Quillmere::Services {

class Localize;

class DialogPopupManager : public Popup {
public:
    using Action = std::function<void()>;
    using ReplaceStrings = std::vector<std::string>;

    // The views the layout (Ui::DialogPopupLayout) gives the dialog before it is first shown.
    struct Views {
        Engine::Node* LoadingIndicator = nullptr;
        Engine::Node* ConnectionLost = nullptr;
        Engine::Animator* ConnectionLostAnimator = nullptr;
        Engine::Animator* DialogAnimator = nullptr;
        Localize* DialogText = nullptr;
        Engine::Node* CloseButton = nullptr;
        Engine::Node* YesNoButtons = nullptr;
        Localize* YesLabel = nullptr;
        Localize* NoLabel = nullptr;
    };

    static constexpr float ConnectionLostHideDelay = 0.25f;

    // The first dialog created that still lives; while none is registered, the one on the current screen
    // (also an inactive one), found by FindOnScreen; or null. A later dialog stays unregistered.
    static DialogPopupManager* FindOnScreen();
    using Slot = Engine::SingletonSlot<DialogPopupManager, Engine::SingletonPolicy::KeepFirstIgnoreLater,
        &DialogPopupManager::FindOnScreen>;
    static DialogPopupManager* Instance() { return Slot::Instance(); }

    // NOTE: write ShowMessageWithCloseButton(key) rather than (key, {}): an empty brace list fits both the
    // action and the replacement strings.
    void ShowMessageWithCloseButton(std::string_view key, const ReplaceStrings& replaceStrings = {});
    void ShowMessageWithCloseButton(std::string_view key, Action closeButtonAction,
        const ReplaceStrings& replaceStrings = {});
    void ShowMessageWithOkNoButtons(std::string_view key, Action okButtonAction,
        const ReplaceStrings& replaceStrings = {});
    void ShowMessageWithOkNoButtons(std::string_view key, std::string_view okButtonKey, std::string_view noButtonKey,
        Action okButtonAction, Action noButtonAction, const ReplaceStrings& replaceStrings = {});
    // "dialog_popup_server_error" with a close button, on the current screen's dialog.
    static void ShowServerError();

    void EnableLoadingUI();
    void DisableLoadingUI();
    void EnableConnectionLostUI();
    void DisableConnectionLostUI();

    // Bound to the dialog's buttons.
    void OnYesButtonClick();
    void OnNoButtonClick();
    void ClosePopup();
    // Closes a message as its close button would; a question stays until it is answered.
    void OnBackButtonClick() override;

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "DialogPopupManager");
        views = value;
    }
    const Views& GetViews() const { return views; }
    bool IsLoadingShown() const;
    bool IsConnectionLostShown() const { return connectionLostShown; }

    void Awake() override;
    void OnDestroy() override;

private:
    void ResetButtons();
    void SetMessage(std::string_view key, const ReplaceStrings& replaceStrings);
    void ShowDialog();
    // Closes the dialog and then runs the action, so that an action showing a new message keeps it shown.
    void CloseAndRun(Action action);

    Views views;
    Action okButtonAction;
    Action noButtonAction;
    Action closeButtonAction;
    bool connectionLostShown = false;
};

} // namespace Quillmere::Services
