/*
 * Builds the loading screen's node tree in code: the screen component, a canvas with the bar,
 * texts and three popups, the manual-connect controls and the manager nodes. Presses reach the
 * screen through lambdas that hold its pointer. The order matters: the screen's node is switched
 * on once the tree stands, and the connection setup runs last, because it takes the finished
 * controls and can begin the start-up that drives the screen. The setup is one function shared by
 * all builds.
 */
#include "client/account/auth/LoadingScreenLayout.h"

#include "client/ui/LayoutKit.h"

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
    // A root outside a world has nowhere to put the manager, so nothing happens and the controls
    // stay hidden.
    Engine::World* world = screenRoot.GetWorld();
    if (!world)
        return;
    // The first loading screen creates the manager, whose start runs the start-up; every later one (an
    // account switch returns here) asks the living manager to run it again.
    const bool existed = ServerManager::Instance() != nullptr;
    // Whether a manager lived has to be read before this call; afterwards a first and a later
    // screen look the same.
    ServerManager* manager = ServerManager::Build(*world);
    Engine::Button* button = controls.ConnectButton ? controls.ConnectButton->GetComponent<Engine::Button>() : nullptr;
    if (!manager)
        return;
    // The new controls go in before the restart, so the repeated start-up works with this screen's
    // nodes and not the previous screen's.
    manager->SetManualConnectControls(controls.IpInput, controls.PortInput, button);
    if (existed)
        manager->RestartForLoadingScreen();
}

LoadingScreenLayout::ConnectionSetup& InstalledSetup() {
    // Created on first use, so the default is in place before any caller can read or replace it.
    static LoadingScreenLayout::ConnectionSetup setup = BuildServerManager;
    return setup;
}

// A popup hidden at first, with a backdrop that catches presses and a window over it.
Node* PopupWindow(Node* canvas, const char* name, Node** window) {
    // The backdrop is the popup's root and the window its child, so switching the root hides both.
    // Callers fill the window but show and hide the returned root.
    Node* popup = Panel(canvas, name, RectTransform::Stretch(), {0, 0, 0, 0.6f});
    *window = Panel(popup, "Window", RectTransform::Centered({880, 640}), {0.12f, 0.14f, 0.22f, 1});
    popup->SetActive(false);
    return popup;
}

// "Close": the window shrinks away and the popup hides at the end.
Engine::Animator* AddCloseAnimation(Node* popup, Node* window) {
    auto* animator = popup->AddComponent<Engine::Animator>();
    Engine::AnimationClip close;
    // The clip takes its name from the screen's constant, so whoever plays it by that constant
    // finds it.
    close.Name = LoadingScreen::CloseState;
    close.Length = LoadingScreenLayout::CloseSeconds;
    Engine::AnimationTrack shrink;
    shrink.Target = window->GetHandle();
    shrink.Which = Engine::AnimationTrack::Property::Scale;
    // The window goes from full size at 0 s to 80% at 0.2 s. Only the window is the target, so the
    // backdrop keeps covering the screen.
    shrink.Keys = {{0, Engine::Vec3{1, 1, 1}}, {close.Length, Engine::Vec3{0.8f, 0.8f, 1}}};
    close.Tracks.push_back(std::move(shrink));
    // Hiding comes first, then the scale is put back to 1. Without the reset the popup would next
    // open at 80% size.
    close.Events.push_back({close.Length, "DisablePopup", [popup, window] {
        popup->SetActive(false);
        window->SetScale(Engine::Vec3{1, 1, 1});
    }});
    animator->AddState(std::move(close));
    return animator;
}

Engine::InputField* Input(Node* parent, const char* name, RectTransform rect) {
    Node* node = Panel(parent, name, rect, {1, 1, 1, 1});
    auto* field = node->AddComponent<Engine::InputField>();
    Engine::TextLabel* label = Text(node, "Text", RectTransform::Stretch(), 40);
    // Black text, because the field's panel is white.
    label->SetColor({0, 0, 0, 1});
    field->SetTextComponent(label);
    node->SetActive(false);
    return field;
}

} // namespace

LoadingScreenLayout::ConnectionSetup LoadingScreenLayout::DefaultConnectionSetup() {
    // Gives the default itself and not the installed setup, so a caller that replaced it can pass
    // this back to restore it.
    return BuildServerManager;
}

void LoadingScreenLayout::SetConnectionSetup(ConnectionSetup setup) {
    // Counts from the next build on; an empty function switches the step off.
    InstalledSetup() = std::move(setup);
}

LoadingScreen* LoadingScreenLayout::Build(Node& screenRoot) {
    // The view's fields must be in place before it is created, so its node stays hidden until they are.
    Node* screenNode = screenRoot.CreateChild("LoadingScreen");
    screenNode->SetActive(false);
    auto* screen = screenNode->AddComponent<LoadingScreen>();

    Node* canvas = screenRoot.CreateChild("Canvas");
    canvas->Rect() = RectTransform::Stretch();
    canvas->AddComponent<Engine::DrawLayer>(0);
    Panel(canvas, "Background", RectTransform::Stretch(), {0.07f, 0.08f, 0.13f, 1});
    KeyText(canvas, "Title", RectTransform::Centered({900, 160}, {0, 400}), 96, "gamename");

    Node* bar = Panel(canvas, "ProgressBar", RectTransform::Centered({800, 48}, {0, -500}), {0.2f, 0.22f, 0.3f, 1});
    auto* fill = Panel(bar, "Fill", RectTransform::Stretch(), {0.95f, 0.72f, 0.2f, 1})->GetComponent<Engine::Image>();
    fill->SetType(Engine::Image::ImageType::Filled);
    fill->SetFillMethod(Engine::Image::FillMethod::Horizontal);
    // The bar starts empty and shows progress by its fill amount, so its rectangle never changes.
    fill->SetFillAmount(0);
    screen->loadingFillImg = fill;
    screen->progressTxt = Text(canvas, "ProgressText", RectTransform::Centered({800, 60}, {0, -580}), 40);
    screen->percentTxt = Text(canvas, "PercentText", RectTransform::Centered({300, 60}, {0, -440}), 40);
    screen->percentTxt->SetRightToLeft(true);
    screen->versionTxt = Text(canvas, "VersionText", RectTransform::Centered({400, 50}, {0, -880}), 30);

    // One variable serves all three popups and each PopupWindow call overwrites it, so a popup's
    // contents and closing animation must be added before the next popup is made.
    Node* window = nullptr;
    Node* maintenance = PopupWindow(canvas, "MaintenancePopup", &window);
    KeyText(window, "Title", RectTransform::Centered({800, 90}, {0, 240}), 52, "loading_maintenance_title");
    screen->underMaintenancePopup = maintenance;
    screen->underMaintenanceText = Text(window, "Text", RectTransform::Centered({800, 300}, {0, 20}), 40);
    TextButton(window, "QuitButton", RectTransform::Centered({320, 110}, {0, -220}), "loading_quit_button",
               [screen] { screen->QuitApp(); });

    Node* policy = PopupWindow(canvas, "PolicyPopup", &window);
    KeyText(window, "Title", RectTransform::Centered({800, 90}, {0, 240}), 52, "loading_policy_title");
    KeyText(window, "Body", RectTransform::Centered({800, 260}, {0, 40}), 40, "loading_policy_text");
    // At -200 and 200 with width 340, the buttons span -370 to -30 and 30 to 370: a gap of 60,
    // inside the window's half width of 440.
    TextButton(window, "LinkButton", RectTransform::Centered({340, 110}, {-200, -220}), "loading_policy_link_button",
               [screen] { screen->OnOpenPolicyLinkBtn(); });
    TextButton(window, "AcceptButton", RectTransform::Centered({340, 110}, {200, -220}), "loading_policy_accept_button",
               [screen] { screen->OnAcceptPolicyBtn(); });
    screen->policyPopup = policy;
    screen->policyPopupAnimator = AddCloseAnimation(policy, window);

    Node* update = PopupWindow(canvas, "UpdatePopup", &window);
    KeyText(window, "Title", RectTransform::Centered({800, 90}, {0, 240}), 52, "loading_update_title");
    screen->updateText = Text(window, "Text", RectTransform::Centered({800, 260}, {0, 40}), 40);
    TextButton(window, "UpdateButton", RectTransform::Centered({340, 110}, {200, -220}), "loading_update_button",
               [screen] { screen->OnOpenUpdateBtn(); });
    screen->updateLaterBtn = TextButton(window, "LaterButton", RectTransform::Centered({340, 110}, {-200, -220}),
                                        "loading_update_later_button", [screen] { screen->OnCloseUpdateBtn(); });
    screen->updatePopup = update;
    screen->updatePopupAnimator = AddCloseAnimation(update, window);

    Node* manual = canvas->CreateChild("ManualConnect");
    manual->Rect() = RectTransform::Centered({900, 400}, {0, -150});
    ManualConnectControls controls;
    controls.IpInput = Input(manual, "IpInput", RectTransform::Centered({560, 90}, {-120, 100}));
    controls.PortInput = Input(manual, "PortInput", RectTransform::Centered({220, 90}, {300, 100}));
    controls.ConnectButton = TextButton(manual, "ConnectButton", RectTransform::Centered({340, 110}, {0, -60}),
                                        "loading_connect_button", nullptr);
    // Hidden one by one like the two inputs, while their parent stays active, so showing a control
    // needs no change to the parent.
    controls.ConnectButton->SetActive(false);

    Node* managers = screenRoot.CreateChild("Managers");
    managers->CreateChild("LocationChecker")->AddComponent<LocationChecker>();
    managers->CreateChild("AuthenticationManager")->AddComponent<AuthenticationManager>(ClientSettings::Current().Market);

    Services::DialogPopupManager::Build(&screenRoot);
    screenNode->SetActive(true);

    // Calling an empty std::function throws, hence the test.
    if (InstalledSetup())
        InstalledSetup()(screenRoot, controls);
    return screen;
}

void LoadingScreenLayout::Register() {
    Engine::Screens::Register(ScreenName, [](Node& screenRoot) { Build(screenRoot); });
}

} // namespace Quillmere::Account
