#include "client/account/auth/LoadingScreenLayout.h"

#include "client/ui/DialogPopupLayout.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/PopupFrame.h"

#include "client/account/auth/AuthenticationManager.h"
#include "client/account/auth/LoadingScreen.h"
#include "client/account/connection/ClientSettings.h"
#include "client/account/connection/LocationChecker.h"
#include "client/account/connection/ServerManager.h"
#include "client/services/localization/Localize.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/scene/DrawLayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/scene/Node.h"
#include "engine/scene/Screens.h"
#include "engine/ui/TextLabel.h"
#include "engine/scene/World.h"

#include <string_view>
#include <utility>

namespace Quillmere::Account {
namespace {

using Engine::Node;
using Engine::RectTransform;
using Ui::KeyText;
using Ui::Panel;
using Ui::Text;
using Ui::TextButton;

// The server manager lives under the persistent root; the first loading screen creates it and every
// loading screen hands it that screen's manual-connect controls.
void BuildServerManager(Node& screenRoot, const LoadingScreenLayout::ManualConnectControls& controls) {
    Engine::World* world = screenRoot.GetWorld();
    if (!world)
        return;
    // The first loading screen creates the manager, whose start runs the start-up; every later one (an
    // account switch returns here) asks the living manager to run it again.
    const bool existed = ServerManager::Instance() != nullptr;
    ServerManager* manager = ServerManager::Build(*world);
    Engine::Button* button = controls.ConnectButton ? controls.ConnectButton->GetComponent<Engine::Button>() : nullptr;
    if (!manager)
        return;
    manager->SetManualConnectControls(controls.IpInput, controls.PortInput, button);
    if (existed)
        manager->RestartForLoadingScreen();
}

LoadingScreenLayout::ConnectionSetup& InstalledSetup() {
    static LoadingScreenLayout::ConnectionSetup setup = BuildServerManager;
    return setup;
}

// A popup of this screen on the shared frame, with a title; it is not one of the back key's popups.
Ui::PopupFrame LoadingPopup(Node* canvas, const char* name, const char* titleKey) {
    return Ui::PopupFrame::Build(canvas, name, nullptr,
        {.WindowSize = Ui::Theme::PopupWindow, .TitleKey = titleKey, .CloseButton = false,
         .AnimationSeconds = LoadingScreenLayout::CloseSeconds, .ClosedScale = Ui::Theme::AlertClosedScale});
}

// The two buttons of a popup's button row, left and right of the middle.
constexpr float RowButtonX = (Ui::Theme::RowButtonSize.x + Ui::Theme::ButtonSpacing) / 2;

Engine::InputField* Input(Node* parent, const char* name, RectTransform rect) {
    Node* node = Panel(parent, name, rect, Ui::Theme::InputBackground);
    auto* field = node->AddComponent<Engine::InputField>();
    Engine::TextLabel* label = Text(node, "Text", RectTransform::Stretch(), Ui::Theme::TextFont);
    label->SetColor(Ui::Theme::InputText);
    field->SetTextComponent(label);
    node->SetActive(false);
    return field;
}

} // namespace

LoadingScreenLayout::ConnectionSetup LoadingScreenLayout::DefaultConnectionSetup() {
    return BuildServerManager;
}

void LoadingScreenLayout::SetConnectionSetup(ConnectionSetup setup) {
    InstalledSetup() = std::move(setup);
}

LoadingScreen* LoadingScreenLayout::Build(Node& screenRoot) {
    namespace Theme = Ui::Theme;
    // The screen's component comes last, with its views, and its buttons are bound to it then.
    Node* screenNode = screenRoot.CreateChild("LoadingScreen");
    LoadingScreen::Views views;

    Node* canvas = screenRoot.CreateChild("Canvas");
    canvas->Rect() = RectTransform::Stretch();
    canvas->AddComponent<Engine::DrawLayer>(0);
    Panel(canvas, "Background", RectTransform::Stretch(), Theme::ScreenBackground);
    KeyText(canvas, "Title", RectTransform::Centered(Theme::Loading::TitleSize, Theme::Loading::TitlePosition),
            Theme::HeadlineFont, "gamename");

    Node* bar = Panel(canvas, "ProgressBar", RectTransform::Centered(Theme::Loading::BarSize, Theme::Loading::BarPosition),
                      Theme::Track);
    auto* fill = Panel(bar, "Fill", RectTransform::Stretch(), Theme::Accent)->GetComponent<Engine::Image>();
    fill->SetType(Engine::Image::ImageType::Filled);
    fill->SetFillMethod(Engine::Image::FillMethod::Horizontal);
    fill->SetFillAmount(0);
    views.loadingFillImg = fill;
    views.progressTxt = Text(canvas, "ProgressText",
        RectTransform::Centered(Theme::Loading::StatusSize, Theme::Loading::StatusPosition), Theme::TextFont);
    views.percentTxt = Text(canvas, "PercentText",
        RectTransform::Centered(Theme::Loading::PercentSize, Theme::Loading::PercentPosition), Theme::TextFont);
    views.percentTxt->SetRightToLeft(true);
    views.versionTxt = Text(canvas, "VersionText",
        RectTransform::Centered(Theme::Loading::VersionSize, Theme::Loading::VersionPosition), Theme::CaptionFont);

    Ui::PopupFrame maintenance = LoadingPopup(canvas, "MaintenancePopup", "loading_maintenance_title");
    views.underMaintenancePopup = maintenance.Root;
    views.underMaintenanceText = Text(maintenance.Window, "Text", maintenance.BodyRect(Theme::TallBodyHeight),
                                      Theme::TextFont);
    Node* quit = TextButton(maintenance.Window, "QuitButton", maintenance.ButtonRect(Theme::ButtonSize),
                            "loading_quit_button", nullptr);

    Ui::PopupFrame policy = LoadingPopup(canvas, "PolicyPopup", "loading_policy_title");
    KeyText(policy.Window, "Body", policy.BodyRect(Theme::BodyHeight), Theme::TextFont, "loading_policy_text");
    Node* policyLink = TextButton(policy.Window, "LinkButton", policy.ButtonRect(Theme::RowButtonSize, -RowButtonX),
                                  "loading_policy_link_button", nullptr);
    Node* policyAccept = TextButton(policy.Window, "AcceptButton", policy.ButtonRect(Theme::RowButtonSize, RowButtonX),
                                    "loading_policy_accept_button", nullptr);
    views.policyPopup = policy.Root;
    views.policyPopupAnimator = policy.Animator;

    Ui::PopupFrame update = LoadingPopup(canvas, "UpdatePopup", "loading_update_title");
    views.updateText = Text(update.Window, "Text", update.BodyRect(Theme::BodyHeight), Theme::TextFont);
    Node* updateOpen = TextButton(update.Window, "UpdateButton", update.ButtonRect(Theme::RowButtonSize, RowButtonX),
                                  "loading_update_button", nullptr);
    views.updateLaterBtn = TextButton(update.Window, "LaterButton", update.ButtonRect(Theme::RowButtonSize, -RowButtonX),
                                      "loading_update_later_button", nullptr);
    views.updatePopup = update.Root;
    views.updatePopupAnimator = update.Animator;
    for (Node* popup : {maintenance.Root, policy.Root, update.Root})
        popup->SetActive(false);

    auto* screen = screenNode->AddComponent<LoadingScreen>(views);
    Ui::OnClick(quit, [screen] { screen->QuitApp(); });
    Ui::OnClick(policyLink, [screen] { screen->OnOpenPolicyLinkBtn(); });
    Ui::OnClick(policyAccept, [screen] { screen->OnAcceptPolicyBtn(); });
    Ui::OnClick(updateOpen, [screen] { screen->OnOpenUpdateBtn(); });
    Ui::OnClick(views.updateLaterBtn, [screen] { screen->OnCloseUpdateBtn(); });

    Node* manual = canvas->CreateChild("ManualConnect");
    manual->Rect() = RectTransform::Centered(Theme::Loading::ManualConnectSize, Theme::Loading::ManualConnectPosition);
    ManualConnectControls controls;
    controls.IpInput = Input(manual, "IpInput",
        RectTransform::Centered(Theme::Loading::AddressFieldSize, Theme::Loading::AddressFieldPosition));
    controls.PortInput = Input(manual, "PortInput",
        RectTransform::Centered(Theme::Loading::PortFieldSize, Theme::Loading::PortFieldPosition));
    controls.ConnectButton = TextButton(manual, "ConnectButton",
        RectTransform::Centered(Theme::RowButtonSize, Theme::Loading::ConnectButtonPosition), "loading_connect_button",
        nullptr);
    controls.ConnectButton->SetActive(false);

    Node* managers = screenRoot.CreateChild("Managers");
    managers->CreateChild("LocationChecker")->AddComponent<LocationChecker>();
    managers->CreateChild("AuthenticationManager")->AddComponent<AuthenticationManager>(ClientSettings::Current().Market);

    Ui::DialogPopupLayout::Build(&screenRoot);

    if (InstalledSetup())
        InstalledSetup()(screenRoot, controls);
    return screen;
}

void LoadingScreenLayout::Register() {
    Engine::Screens::Register(ScreenName, [](Node& screenRoot) { Build(screenRoot); });
}

} // namespace Quillmere::Account
