/*
 * Builds a container node with two text fields and a button inside it, and returns plain pointers
 * to the three components. The nodes belong to the scene tree, so the pointers are good only while
 * those nodes live.
 */
#include "client/account/connection/ManualConnectLayout.h"

#include "client/ui/LayoutKit.h"
#include "client/ui/Theme.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"

namespace Quillmere::Account {
namespace {

using Engine::Node;
using Engine::RectTransform;
namespace Theme = Ui::Theme;

// Puts the input component on the background panel and its text on a child label stretched over
// that panel.
Engine::InputField* Input(Node* parent, const char* name, RectTransform rect) {
    Node* node = Ui::Panel(parent, name, rect, Theme::InputBackground);
    auto* field = node->AddComponent<Engine::InputField>();
    Engine::TextLabel* label = Ui::Text(node, "Text", RectTransform::Stretch(), Theme::TextFont);
    label->SetColor(Theme::InputText);
    field->SetTextComponent(label);
    // Each control is deactivated on its own node, not through the container, so each must also be
    // activated itself.
    node->SetActive(false);
    return field;
}

} // namespace

ManualConnectLayout::Controls ManualConnectLayout::Build(Node& parent) {
    Node* manual = parent.CreateChild(ManualConnectName);
    manual->Rect() = RectTransform::Centered(Theme::Loading::ManualConnectSize, Theme::Loading::ManualConnectPosition);
    Controls controls;
    // The node names here must agree with the path constants in the header, such as
    // "ManualConnect/IpInput".
    controls.IpInput = Input(manual, "IpInput",
        RectTransform::Centered(Theme::Loading::AddressFieldSize, Theme::Loading::AddressFieldPosition));
    controls.PortInput = Input(manual, "PortInput",
        RectTransform::Centered(Theme::Loading::PortFieldSize, Theme::Loading::PortFieldPosition));
    Node* connect = Ui::TextButton(manual, "ConnectButton",
        RectTransform::Centered(Theme::RowButtonSize, Theme::Loading::ConnectButtonPosition), "loading_connect_button",
        nullptr);
    connect->SetActive(false);
    controls.ConnectButton = connect->GetComponent<Engine::Button>();
    return controls;
}

} // namespace Quillmere::Account
