/*
 * Shows the progress and popups of the start-up and turns button presses into the next step. The
 * authentication manager calls in with a status, a policy request or an update offer; the accept
 * and close buttons call back out, through the manager or a stored action, and GotoMenu leaves the
 * screen after a short delay. Popup state is kept so that each accept or close takes effect once
 * per showing. The widgets in views must be set before Awake, which already uses them.
 */
#include "client/account/auth/LoadingScreen.h"

#include "client/account/auth/AccountSettings.h"
#include "client/account/auth/AuthenticationManager.h"
#include "client/common/ScreenId.h"
#include "client/services/localization/LocalizationManager.h"
#include "client/services/localization/Localize.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Application.h"
#include "engine/ui/Image.h"
#include "engine/support/Log.h"
#include "engine/scene/Node.h"
#include "engine/support/Preferences.h"
#include "engine/ui/TextLabel.h"
#include "platform/Services.h"

#include <charconv>
#include <utility>

namespace Quillmere::Account {

namespace {

// A playing close state is left to hide the popup itself; nothing here waits for it, so the
// buttons may still be pressed meanwhile.
void PlayClose(Engine::Animator* animator, Engine::Node* popup) {
    if (animator && animator->IsActiveAndEnabled() && animator->HasState(LoadingScreen::CloseState)) {
        animator->Play(LoadingScreen::CloseState);
        return;
    }
    // Without a closing animation nothing would ever hide the popup.
    popup->SetActive(false);
}

Services::Localize* LocalizeOf(Engine::TextLabel* label) {
    return label && label->GetNode() ? label->GetNode()->GetComponent<Services::Localize>() : nullptr;
}

// A ready text (the server's messages) through the label's localisation, so that it takes the current
// language's script settings: right-to-left shaping, mirrored alignment, font.
void ShowText(Engine::TextLabel* label, const std::string& text) {
    if (Services::Localize* localize = LocalizeOf(label))
        localize->SetText(text);
    else if (label)
        label->SetText(text);
}

// The text of a localisation key; a key the table lacks is shown as it stands rather than not at all.
void ShowKey(Engine::TextLabel* label, const std::string& key) {
    // An empty table value counts as missing, and so does a label without a Localize component;
    // both go to ShowText with the key itself.
    Services::Localize* localize = LocalizeOf(label);
    if (localize && !Services::LocalizationManager::GetLocalizedValue(key).empty())
        localize->SetKey(key);
    else
        ShowText(label, key);
}

void ReportOpenFailure(const Platform::Expected<void, Platform::OpenError>& opened, const std::string& address) {
    if (!opened)
        Log::Warning("Could not open the store page " + address + ": " + Platform::OpenErrorName(opened.Error()));
}

} // namespace

// Uses the shortest digits that read back as the same number, whatever the locale: 60 gives "60%"
// and 62.5 gives "62.5%". Each result ends in the percent sign, which UpdateStatus relies on when
// it cuts the last character for the log.
std::string LoadingScreen::PercentText(float progressPercent) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, progressPercent);
    if (error != std::errc())
        return "%";
    return std::string(buffer, end) + "%";
}

void LoadingScreen::Awake() {
    Engine::Application::SetTargetFrameRate(60);
    Engine::Application::SetSleepTimeout(Engine::Application::NeverSleep);
    Slot::Register(this);
    LoadingFlow::Install(this);
    const Platform::DeviceInfo* device = Platform::Services::Current().Device;
    views.versionTxt->SetText(device ? device->ApplicationVersion() : std::string());
}

void LoadingScreen::OnDestroy() {
    // Stopped first, as the tween works on an image of this screen and must not outlive it.
    fillTween.Kill();
    LoadingFlow::Uninstall(this);
    Slot::Clear(this);
}

void LoadingScreen::UpdateStatus(const std::string& title, float progressPercent) {
    const std::string percent = PercentText(progressPercent);
    Log::Trace("status " + title + " " + percent.substr(0, percent.size() - 1));
    // The titles the flow gives are keys of the localisation table ("connecting...", "authenticated").
    ShowKey(views.progressTxt, title);
    // A bar still moving towards the previous step would fight the new one.
    fillTween.Kill();
    // The bar fills from 0 to 1, so 60 percent becomes 0.6.
    fillTween = Engine::Tween::Fill(*views.loadingFillImg, progressPercent / 100.0f, FillSeconds);
    views.percentTxt->SetText(percent);
}

void LoadingScreen::ShowMaintenanceMessage(const std::string& message) {
    Log::Trace("maintenance " + message);
    ShowText(views.underMaintenanceText, message);
    views.underMaintenancePopup->SetActive(true);
}

void LoadingScreen::StartAuthenticationProcess() {
    if (AuthenticationManager* manager = AuthenticationManager::Instance())
        manager->StartAuthenticationProcess();
    else
        Log::Error("The loading screen has no authentication manager");
}

void LoadingScreen::ShowPolicyPopUp() {
    policyAccepted = false;
    views.policyPopup->SetActive(true);
}

void LoadingScreen::OnOpenPolicyLinkBtn() {
    const std::string& address = AccountSettings::Current().PrivacyPolicyAddress;
    if (Platform::UrlOpener* opener = Platform::Services::Current().Opener) {
        const auto opened = opener->OpenUrl(address);
        if (!opened)
            Log::Warning("Could not open the privacy policy " + address + ": " + Platform::OpenErrorName(opened.Error()));
    }
}

void LoadingScreen::OnAcceptPolicyBtn() {
    // The button may be pressed again while the popup closes, which would otherwise authenticate
    // twice.
    if (policyAccepted)
        return;
    policyAccepted = true;
    // Saved before the manager is told: the connection it resumes runs the policy step again, and
    // without the key the popup would come back.
    Engine::Preferences::Shared().SetInt(AuthenticationManager::AcceptedGooglePlayPolicyKey, 1);
    PlayClose(views.policyPopupAnimator, views.policyPopup);
    if (AuthenticationManager* manager = AuthenticationManager::Instance())
        manager->OnPolicyAccepted();
}

// Sets the later button each time, so an optional offer after a forced one shows it again. A new
// close action replaces one that has not run.
void LoadingScreen::ShowUpdatePopup(const std::string& message, bool isForce, Action closeAction) {
    views.updateLaterBtn->SetActive(!isForce);
    ShowText(views.updateText, message);
    updateCloseAction = std::move(closeAction);
    views.updatePopup->SetActive(true);
}

// Opens the page of the build's store but neither closes the popup nor runs the close action, so
// sign-in stays held while the player is away.
void LoadingScreen::OnOpenUpdateBtn() {
    Platform::UrlOpener* opener = Platform::Services::Current().Opener;
    if (!opener)
        return;
    const AccountSettings& settings = AccountSettings::Current();
    switch (AuthenticationManager::Market) {
    case Models::Market::CafeBazaar: {
        Platform::ActivityIntent intent{Platform::ViewAction, "bazaar://details?id=" + settings.ApplicationPackageId,
                                        settings.CafeBazaarPackageId};
        ReportOpenFailure(opener->StartActivity(intent), intent.Data);
        break;
    }
    case Models::Market::GooglePlayStore: {
        const std::string address =
            "https://" + settings.GooglePlayStoreHost + "/store/apps/details?id=" + settings.ApplicationPackageId;
        ReportOpenFailure(opener->OpenUrl(address), address);
        break;
    }
    case Models::Market::Myket: {
        const std::string address = "myket://details?id=" + settings.ApplicationPackageId;
        ReportOpenFailure(opener->OpenUrl(address), address);
        break;
    }
    }
}

// Lets a held sign-in go on: the action from OfferUpdate applies the reply, which on this screen
// ends in GotoMenu.
void LoadingScreen::OnCloseUpdateBtn() {
    PlayClose(views.updatePopupAnimator, views.updatePopup);
    // Taken out before it runs: a second press while the popup closes must not enter the menu twice.
    Action action = std::exchange(updateCloseAction, nullptr);
    if (action)
        action();
}

void LoadingScreen::QuitApp() {
    Engine::Application::Quit();
}

void LoadingScreen::GotoMenu() {
    // Only the latest call counts: an earlier wait is dropped and the delay starts afresh, so the
    // menu is not loaded twice.
    StopRoutine(gotoMenuRoutine);
    gotoMenuRoutine = StartRoutine(GotoMenuRoutine());
}

Engine::Routine LoadingScreen::GotoMenuRoutine() {
    co_await Engine::WaitMilliseconds(MenuDelayMilliseconds);
    LoadScreen(ScreenId::MainMenu);
}

} // namespace Quillmere::Account
