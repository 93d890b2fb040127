/*
 * Assembles the loading screen's node tree in code and connects it to its component. Build makes
 * an empty node for the component, then the canvas with its texts, bar and three popups,
 * collecting the widgets the screen needs in a Views record. That record goes to LoadingScreen's
 * constructor, and the buttons, created without handlers, are then bound to the new component. Two
 * local helpers give the labels set by code and the popups their common form.
 */
#include "client/account/auth/LoadingViewLayout.h"

#include "client/account/auth/LoadingScreen.h"
#include "client/services/localization/Localize.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/PopupFrame.h"
#include "client/ui/Theme.h"
#include "engine/scene/DrawLayer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace Quillmere::Account {
namespace {

using Engine::Node;
using Engine::RectTransform;
using Ui::KeyText;
using Ui::Panel;
using Ui::Text;
using Ui::TextButton;

// A label whose texts the screen sets by code: its localisation has no key of its own and gives what is set
// the current language's script settings.
Engine::TextLabel* LocalizedText(Node* parent, const char* name, RectTransform rect, float size) {
    // The label starts with no text of its own; the screen fills it later through the pointer kept
    // in the views.
    Engine::TextLabel* label = Text(parent, name, rect, size);
    label->GetNode()->AddComponent<Services::Localize>();
    return label;
}

// A popup of this screen on the shared frame, with a title; it is not one of the back key's popups.
Ui::PopupFrame LoadingPopup(Node* canvas, const char* name, const char* titleKey) {
    // The frame gets no close button, so the buttons Build adds to the window take its place. The
    // animation time comes from the public CloseSeconds, which keeps the popup and any code that
    // waits for its closing on one value.
    return Ui::PopupFrame::Build(canvas, name, nullptr,
        {.WindowSize = Ui::Theme::PopupWindow, .TitleKey = titleKey, .CloseButton = false,
         .AnimationSeconds = LoadingViewLayout::CloseSeconds, .ClosedScale = Ui::Theme::AlertClosedScale});
}

// The two buttons of a popup's button row, left and right of the middle.

} // namespace

// The child names below are literals, but the header repeats them as paths, so both must change
// together. For example, "Fill" inside "ProgressBar" inside the canvas is what FillName spells as
// "Canvas/ProgressBar/Fill".
LoadingViewLayout::Built LoadingViewLayout::Build(Node& parent) {
    namespace Theme = Ui::Theme;
    // The screen's component comes last, with its views, and its buttons are bound to it then.
    Node* screenNode = parent.CreateChild("LoadingScreen");
    // Gathers pointers to nodes made below; the tree owns them, and this record only refers to
    // them.
    LoadingScreen::Views views;

    Node* canvas = parent.CreateChild(CanvasName);
    canvas->Rect() = RectTransform::Stretch();
    canvas->AddComponent<Engine::DrawLayer>(0);
    Panel(canvas, "Background", RectTransform::Stretch(), Theme::Picture)
        ->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Theme::LoadingBackdropSprite));
    auto* logo = Panel(canvas, "Logo", RectTransform::Centered(Theme::Loading::LogoSize, Theme::Loading::LogoPosition),
                       Theme::Picture)->GetComponent<Engine::Image>();
    logo->SetSprite(Engine::MakeSprite(Theme::LogoSprite));
    logo->SetPreserveAspect(true);
    // The logo is decoration, so it must not take pointer hits.
    logo->SetRaycastTarget(false);
    // Ribbon and title share TitlePosition, so moving that one constant keeps the text on its
    // ribbon.
    Panel(canvas, "TitleRibbon", RectTransform::Centered(Theme::Loading::TitleRibbonSize, Theme::Loading::TitlePosition),
          Theme::Picture)->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Theme::TitleRibbonSprite));
    Ui::Outlined(KeyText(canvas, "Title", RectTransform::Centered(Theme::Loading::TitleSize, Theme::Loading::TitlePosition),
            Theme::HeadlineFont, "gamename"));

    Node* bar = Panel(canvas, "ProgressBar", RectTransform::Centered(Theme::Loading::BarSize, Theme::Loading::BarPosition),
                      Theme::Picture);
    bar->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Theme::BarFrameSprite));
    // The fill covers the whole bar, and progress shows through the fill amount, not through the
    // node's size. An amount of 0.2 shows a fifth of the width, and the 0 set here starts the bar
    // empty.
    auto* fill = Panel(bar, "Fill", RectTransform::Stretch(), Theme::Picture)->GetComponent<Engine::Image>();
    fill->SetSprite(Engine::MakeSprite(Theme::BarFillSprite));
    fill->SetType(Engine::Image::ImageType::Filled);
    fill->SetFillMethod(Engine::Image::FillMethod::Horizontal);
    fill->SetFillAmount(0);
    views.loadingFillImg = fill;
    views.progressTxt = LocalizedText(canvas, "ProgressText",
        RectTransform::Centered(Theme::Loading::StatusSize, Theme::Loading::StatusPosition), Theme::TextFont);
    views.percentTxt = Text(canvas, "PercentText",
        RectTransform::Centered(Theme::Loading::PercentSize, Theme::Loading::PercentPosition), Theme::TextFont);
    // This label has no Localize component, so its direction is fixed here and does not follow the
    // language.
    views.percentTxt->SetRightToLeft(true);
    views.versionTxt = Text(canvas, "VersionText",
        RectTransform::Centered(Theme::Loading::VersionSize, Theme::Loading::VersionPosition), Theme::CaptionFont);
    for (Engine::TextLabel* label : {views.progressTxt, views.percentTxt, views.versionTxt})
        Ui::Outlined(label);

    Ui::PopupFrame maintenance = LoadingPopup(canvas, "MaintenancePopup", "loading_maintenance_title");
    views.underMaintenancePopup = maintenance.Root;
    views.underMaintenanceText = LocalizedText(maintenance.Window, "Text", maintenance.BodyRect(Theme::TallBodyHeight),
                                      Theme::TextFont);
    // The handler is null because the screen component does not exist yet; OnClick supplies it at
    // the end of the build. The same holds for the other popup buttons.
    Node* quit = TextButton(maintenance.Window, "QuitButton", maintenance.ButtonRect(Theme::ButtonSize),
                            "loading_quit_button", nullptr);

    Ui::PopupFrame policy = LoadingPopup(canvas, "PolicyPopup", "loading_policy_title");
    KeyText(policy.Window, "Body", policy.BodyRect(Theme::BodyHeight), Theme::TextFont, "loading_policy_text");
    // The sign of RowButtonX picks the side: the link button sits left of the middle at minus
    // RowButtonX, the accept button right of it at plus RowButtonX.
    Node* policyLink = TextButton(policy.Window, "LinkButton", policy.ButtonRect(Theme::RowButtonSize, -Theme::RowButtonX),
                                  "loading_policy_link_button", nullptr);
    Node* policyAccept = TextButton(policy.Window, "AcceptButton", policy.ButtonRect(Theme::RowButtonSize, Theme::RowButtonX),
                                    "loading_policy_accept_button", nullptr);
    views.policyPopup = policy.Root;
    views.policyPopupAnimator = policy.Animator;

    Ui::PopupFrame update = LoadingPopup(canvas, "UpdatePopup", "loading_update_title");
    views.updateText = LocalizedText(update.Window, "Text", update.BodyRect(Theme::BodyHeight), Theme::TextFont);
    Node* updateOpen = TextButton(update.Window, "UpdateButton", update.ButtonRect(Theme::RowButtonSize, Theme::RowButtonX),
                                  "loading_update_button", nullptr);
    // Created second but placed on the left. Unlike the other buttons it is kept in the views, so
    // the screen can still reach it after the build.
    views.updateLaterBtn = TextButton(update.Window, "LaterButton", update.ButtonRect(Theme::RowButtonSize, -Theme::RowButtonX),
                                      "loading_update_later_button", nullptr);
    views.updatePopup = update.Root;
    views.updatePopupAnimator = update.Animator;
    // Hidden before the component is added, so the screen starts with no popup open.
    for (Node* popup : {maintenance.Root, policy.Root, update.Root})
        popup->SetActive(false);

    // The constructor copies the record, so each view must be filled in before this line; a
    // pointer set later would not reach the screen.
    auto* screen = screenNode->AddComponent<LoadingScreen>(views);
    // The handlers capture a bare pointer to the component, which sits on a sibling of the canvas.
    // The two must therefore go away together, as they do when their parent is destroyed.
    Ui::OnClick(quit, [screen] { screen->QuitApp(); });
    Ui::OnClick(policyLink, [screen] { screen->OnOpenPolicyLinkBtn(); });
    Ui::OnClick(policyAccept, [screen] { screen->OnAcceptPolicyBtn(); });
    Ui::OnClick(updateOpen, [screen] { screen->OnOpenUpdateBtn(); });
    Ui::OnClick(views.updateLaterBtn, [screen] { screen->OnCloseUpdateBtn(); });

    return {screen, canvas};
}

} // namespace Quillmere::Account
