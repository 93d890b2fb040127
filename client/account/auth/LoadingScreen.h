#pragma once
// The view of the "Loading" screen: the progress bar and its status line, the version text, and the
// maintenance, privacy-policy and update popups with their buttons. It is also the loading flow the
// connection lifecycle drives while this screen lives.

#include "client/account/connection/LoadingFlow.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/animation/Tween.h"

#include <functional>
#include <string>

namespace Quillmere::Engine {
class Animator;
class Image;
class Node;
class TextLabel;
}

namespace Quillmere::Account {

class LoadingScreen : public Engine::Component, public LoadingFlow {
public:
    using Action = std::function<void()>;

    static constexpr float FillSeconds = 0.2f;
    static constexpr int MenuDelayMilliseconds = 1000;
    static constexpr const char* CloseState = "Close";

    // The screen's view (the latest one created that still lives), or null while no loading screen lives.
    using Slot = Engine::SingletonSlot<LoadingScreen, Engine::SingletonPolicy::KeepLatest>;
    static LoadingScreen* Instance() { return Slot::Instance(); }

    // "20%" for 20, "12.5%" for 12.5: the shortest decimal text of the number and a percent sign.
    static std::string PercentText(float progressPercent);

    void UpdateStatus(const std::string& title, float progressPercent) override;
    void ShowMaintenanceMessage(const std::string& message) override;
    // Forwarded to the authentication steps of this screen.
    void StartAuthenticationProcess() override;

    void ShowPolicyPopUp();
    void ShowUpdatePopup(const std::string& message, bool isForce, Action closeAction);
    // Switches to the main menu after one second; a second call restarts the wait.
    void GotoMenu();

    // Button handlers.
    void OnOpenPolicyLinkBtn();
    void OnAcceptPolicyBtn();
    void OnOpenUpdateBtn();
    void OnCloseUpdateBtn();
    void QuitApp();

    void Awake() override;
    void OnDestroy() override;

    // The views the layout hands the screen when it creates it.
    struct Views {
        Engine::Image* loadingFillImg = nullptr;
        Engine::TextLabel* progressTxt = nullptr;
        Engine::TextLabel* versionTxt = nullptr;
        Engine::TextLabel* percentTxt = nullptr;
        Engine::Node* underMaintenancePopup = nullptr;
        Engine::TextLabel* underMaintenanceText = nullptr;
        Engine::Node* policyPopup = nullptr;
        Engine::Animator* policyPopupAnimator = nullptr;
        Engine::Node* updatePopup = nullptr;
        Engine::Animator* updatePopupAnimator = nullptr;
        Engine::TextLabel* updateText = nullptr;
        Engine::Node* updateLaterBtn = nullptr;
    };
    LoadingScreen() = default;
    explicit LoadingScreen(const Views& views) : views(views) { Engine::RequireViews(views, "LoadingScreen"); }
    const Views& GetViews() const { return views; }

private:
    Engine::Routine GotoMenuRoutine();

    Views views;
    Action updateCloseAction;
    Engine::Tween fillTween;
    Engine::RoutineHandle gotoMenuRoutine;
    // The policy popup answers one acceptance; a second press while it closes sends nothing more.
    bool policyAccepted = false;
};

} // namespace Quillmere::Account
