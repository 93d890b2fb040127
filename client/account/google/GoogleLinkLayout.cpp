/*
 * Assembles the menu's Google link under one holder node: a login popup that starts hidden, two
 * buttons sharing one place, and the two components that drive them. Build goes in dependency
 * order, since the buttons' nodes must exist before GoogleUIManager takes them, and that component
 * before GoogleManager receives its pointer. Pressing the sign-in button only shows the popup; the
 * sign-in itself starts from the popup's own button.
 */
#include "client/account/google/GoogleLinkLayout.h"

#include "client/account/auth/AccountSettings.h"
#include "client/account/google/GLoginPopup.h"
#include "client/account/google/GoogleManager.h"
#include "client/account/google/GoogleUIManager.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/PopupFrame.h"
#include "client/ui/Theme.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"

namespace Quillmere::Account {
namespace {

using Engine::Node;
using Engine::RectTransform;
namespace Theme = Ui::Theme;

} // namespace

GoogleManager* GoogleLinkLayout::Build(Node& parent) {
    Node* holder = parent.CreateChild("GoogleLink");
    holder->Rect() = RectTransform::Stretch();

    // The popup: its component stays on a shown node so that it registers; only its frame hides.
    Node* popupNode = holder->CreateChild("GLoginPopup");
    popupNode->Rect() = RectTransform::Stretch();
    auto* popup = popupNode->AddComponent<GLoginPopup>();
    // The offer can be turned down: its close button does what the back key does.
    Ui::PopupFrame frame = Ui::PopupFrame::Build(popupNode, "Backdrop", popup,
        {.WindowSize = Theme::LinkWindow, .TitleKey = "google_login_title", .AnimationSeconds = CloseSeconds});
    Ui::KeyText(frame.Window, "Body", frame.BodyRect(Theme::LinkBodyHeight), Theme::TextFont, "google_login_text");
    Ui::TextButton(frame.Window, "LoginButton", frame.ButtonRect(Theme::WideRowButtonSize), "google_login_button",
                   [popup] { popup->OnLoginBtn(); }, Theme::CompactButtonFont);
    // Hides only the backdrop with its window; the sign-in button below captures this same root
    // and shows it again.
    frame.Root->SetActive(false);

    // Both buttons use this one rectangle, so they would overlap if shown together;
    // GoogleUIManager keeps one of them hidden.
    const RectTransform accountButton = RectTransform::Centered(Theme::MenuButtonSize, Theme::Menu::AccountButtonPosition);
    GoogleUIManager::Views views;
    views.signInButton = Ui::TextButton(holder, "SignInButton", accountButton, "google_login_button",
                                        [root = frame.Root] { root->SetActive(true); });
    // Gets no handler yet, because the component that answers the press is created further down
    // and needs this node first.
    views.alreadySignedInButton = Ui::TextButton(holder, "AlreadySignedInButton", accountButton,
                                                 "google_signed_in_button", nullptr);

    Node* managers = holder->CreateChild("GoogleManager");
    auto* ui = managers->AddComponent<GoogleUIManager>(views);
    views.alreadySignedInButton->GetComponent<Engine::Button>()->OnClick().Subscribe(
        [ui] { ui->OnAlreadySignedInButtonClick(); });
    return managers->AddComponent<GoogleManager>(AccountSettings::Current().GoogleWebClientId, ui);
}

} // namespace Quillmere::Account
