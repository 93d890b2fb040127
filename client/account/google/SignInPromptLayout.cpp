/*
 * Builds the popup that asks the player to type an address, and returns its component with the
 * frame still hidden. SignInPromptPopup gets the field, the animator and the hint node through
 * SetViews once they exist, while the buttons call straight back into it.
 */
#include "client/account/google/SignInPromptLayout.h"

#include "client/account/google/SignInPromptPopup.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/PopupFrame.h"
#include "client/ui/Theme.h"
#include "engine/scene/DrawLayer.h"
#include "engine/scene/Node.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"

namespace Quillmere::Account {
namespace {

using Engine::Node;
using Engine::RectTransform;
namespace Theme = Ui::Theme;


} // namespace

SignInPromptPopup* SignInPromptLayout::Build(Node& parent) {
    Node* node = parent.CreateChild(NodeName);
    node->Rect() = RectTransform::Stretch();
    node->AddComponent<Engine::DrawLayer>(SortingOrder);
    auto* popup = node->AddComponent<SignInPromptPopup>();
    // OnClose is given so that closing the frame runs the same OnCancelBtn as the Cancel button,
    // and the popup learns of a refusal either way.
    Ui::PopupFrame frame = Ui::PopupFrame::Build(node, "Backdrop", popup,
        {.WindowSize = Theme::SignInPromptWindow, .TitleKey = "google_signin_prompt_title",
         .OnClose = [popup] { popup->OnCancelBtn(); }});
    Ui::KeyText(frame.Window, "Body", frame.BodyRect(Theme::SignInPromptBodyHeight), Theme::TextFont,
                "google_signin_prompt_text");

    Node* fieldNode = Ui::Panel(frame.Window, "AddressField",
        RectTransform::Centered(Theme::SignInAddressFieldSize, Theme::SignInAddressFieldPosition), Theme::InputBackground);
    auto* field = fieldNode->AddComponent<Engine::InputField>();
    Engine::TextLabel* label = Ui::Text(fieldNode, "Text", RectTransform::Stretch(), Theme::TextFont);
    label->SetColor(Theme::InputText);
    // Addresses read left to right in both languages.
    label->SetRightToLeft(false);
    field->SetTextComponent(label);
    field->SetCharacterLimit(254);
    // The address identifies the player: a session recording keeps out what is typed here.
    field->SetPrivate(true);

    Engine::TextLabel* hint = Ui::KeyText(frame.Window, "EmptyHint",
        RectTransform::Centered(Theme::SignInHintSize, Theme::SignInHintPosition), Theme::SmallFont,
        "google_signin_prompt_empty");
    hint->SetColor(Theme::Accent);

    // The two buttons share one size and take opposite offsets, -RowButtonX here and RowButtonX
    // for OK, which puts them side by side.
    Ui::TextButton(frame.Window, "CancelButton", frame.ButtonRect(Theme::RowButtonSize, -Theme::RowButtonX), "cancel_button",
                   [popup] { popup->OnCancelBtn(); }, Theme::ButtonFont, Theme::DangerButton);
    Ui::TextButton(frame.Window, "OkButton", frame.ButtonRect(Theme::RowButtonSize, Theme::RowButtonX), "ok_button",
                   [popup] { popup->OnOkBtn(); });

    // The popup takes the hint's node rather than its label, since showing or hiding the hint is a
    // matter of the node's active state.
    popup->SetViews({field, frame.Animator, hint->GetNode()});
    hint->GetNode()->SetActive(false);
    // Only the frame is hidden; the node that carries the popup component stays active, as with
    // the menu's login popup.
    frame.Root->SetActive(false);
    return popup;
}

} // namespace Quillmere::Account
