#include "client/account/google/GoogleLinkLayout.h"

#include "client/ui/LayoutKit.h"

#include "client/account/auth/AccountSettings.h"
#include "client/account/google/GLoginPopup.h"
#include "client/account/google/GoogleManager.h"
#include "client/account/google/GoogleUIManager.h"
#include "client/services/localization/Localize.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/scene/Node.h"
#include "engine/ui/TextLabel.h"

#include <string_view>
#include <utility>

namespace Quillmere::Account {
namespace {

using Engine::Node;
using Engine::RectTransform;
using Ui::KeyText;
using Ui::Panel;
using Ui::TextButton;

} // namespace

GoogleManager* GoogleLinkLayout::Build(Node& parent) {
    Node* holder = parent.CreateChild("GoogleLink");
    holder->Rect() = RectTransform::Stretch();

    // The popup: its component stays on a shown node so that it registers; only its window hides.
    Node* popupNode = holder->CreateChild("GLoginPopup");
    popupNode->Rect() = RectTransform::Stretch();
    auto* popup = popupNode->AddComponent<GLoginPopup>();
    Node* window = Panel(popupNode, "Window", RectTransform::Stretch(), {0, 0, 0, 0.6f});
    popup->SetRoot(window);
    Node* panel = Panel(window, "Panel", RectTransform::Centered({860, 600}), {0.12f, 0.14f, 0.22f, 1});
    KeyText(panel, "Title", RectTransform::Centered({780, 90}, {0, 220}), 52, "google_login_title");
    KeyText(panel, "Body", RectTransform::Centered({780, 220}, {0, 40}), 40, "google_login_text");
    TextButton(panel, "LoginButton", RectTransform::Centered({520, 110}, {0, -200}), "google_login_button",
               [popup] { popup->OnLoginBtn(); }, 38);
    auto* animator = window->AddComponent<Engine::Animator>();
    Engine::AnimationClip close;
    close.Name = "Close";
    close.Length = CloseSeconds;
    close.Events.push_back({CloseSeconds, "DisablePopup", [popup] { popup->DisablePopup(); }});
    animator->AddState(std::move(close));
    window->SetActive(false);

    Node* signIn = TextButton(holder, "SignInButton", RectTransform::Centered({420, 110}, {0, -700}), "google_login_button",
                              [window] { window->SetActive(true); });
    Node* signedIn = TextButton(holder, "AlreadySignedInButton", RectTransform::Centered({420, 110}, {0, -700}),
                                "google_signed_in_button", nullptr);

    // The managers' fields must be in place before they are created.
    Node* managers = holder->CreateChild("GoogleManager");
    managers->SetActive(false);
    auto* ui = managers->AddComponent<GoogleUIManager>();
    ui->signInButton = signIn;
    ui->alreadySignedInButton = signedIn;
    signedIn->GetComponent<Engine::Button>()->OnClick().Subscribe([ui] { ui->OnAlreadySignedInButtonClick(); });
    auto* manager = managers->AddComponent<GoogleManager>();
    manager->webClientId = AccountSettings::Current().GoogleWebClientId;
    manager->googleUIManager = ui;
    managers->SetActive(true);
    return manager;
}

} // namespace Quillmere::Account
