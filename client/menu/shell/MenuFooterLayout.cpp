/*
 * Creates the page strip and the footer's tabs in code and hands them to a MenuFooterManager
 * through its Views. One index k ties together the page node, its tab, its label key, its icon
 * sprite and the number passed to OnFooterButtonClick, so PageNames, PageKeys,
 * Theme::FooterIconSprites and MenuFooterManager::PageType must keep the same order. The manager's
 * node stays inactive until its views and the click handlers are in place. The caller gets back
 * the manager and the still empty page nodes to fill.
 */
#include "client/menu/shell/MenuFooterLayout.h"

#include "client/menu/common/MenuLayoutKit.h"
#include "client/menu/shell/MenuFooterButton.h"
#include "client/menu/shell/MenuFooterManager.h"
#include "client/services/audio/AudioLayout.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/Theme.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <utility>

namespace Quillmere::Menu {
namespace {

using Engine::Node;
using Engine::RectTransform;
using Engine::Vec3;
namespace Theme = Ui::Theme;

// Makes a two-key clip that scales the target from one uniform size to another, leaving z at 1.
// The track refers to the target by handle, so the node must exist before the clip is made.
Engine::AnimationClip ScaleClip(const char* name, Node* target, float from, float to) {
    Engine::AnimationClip clip;
    clip.Name = name;
    clip.Length = MenuFooterLayout::ButtonAnimationSeconds;
    Engine::AnimationTrack track;
    track.Target = target->GetHandle();
    track.Which = Engine::AnimationTrack::Property::Scale;
    // A button that comes up pops past its size and settles; one that goes down just eases back.
    track.Keys = {{0, Vec3{from, from, 1}}, {clip.Length, Vec3{to, to, 1}, to > from ? Engine::Ease::OutBack : Engine::Ease::OutCubic}};
    clip.Tracks.push_back(std::move(track));
    return clip;
}

} // namespace

MenuFooterLayout::Result MenuFooterLayout::Build(Node& parent, std::function<void()> closeProgressionRoad) {
    Result result;
    Node* pages = parent.CreateChild("Pages");
    pages->Rect() = MenuLayoutKit::PageArea();
    Node* strip = pages->CreateChild("Strip");
    strip->Rect() = RectTransform::Stretch();
    // The pages are spaced by Theme::PageSpacing while MenuFooterManager::PagePosition moves the
    // strip by its own PageDistance. The two must be equal, or pages other than the Lobby stop off
    // centre.
    for (int k = 0; k < MenuFooterManager::PageCount; ++k) {
        Node* page = strip->CreateChild(PageNames[k]);
        // Page k lies k - 2 page widths right of the Lobby, so that the strip at (2 - k) widths shows it.
        page->Rect() = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {(k - 2) * Theme::PageSpacing, 0}, {0, 0}};
        result.Pages[k] = page;
    }

    Node* footer = parent.CreateChild("Footer");
    footer->Rect() = RectTransform::Stretch();
    Node* bar = Ui::Panel(footer, "Bar", {{0, 0}, {1, 0}, {0.5f, 0}, {}, {0, Theme::FooterHeight}}, Theme::FooterBar);
    MenuFooterManager::Views views;
    // The tabs split the screen's width evenly around the middle one. On a screen 1080 units wide
    // a slot is 216, so tab 0 is centred at -432 and its slot starts at the left edge, -540.
    const float width = Theme::ScreenSize.x / MenuFooterManager::PageCount;
    std::vector<Node*> buttons;
    for (int k = 0; k < MenuFooterManager::PageCount; ++k) {
        Node* node = Ui::Panel(bar, PageNames[k],
                               RectTransform::Centered({width - Theme::RowSpacing, Theme::FooterHeight - Theme::Margin},
                                                       {(k - 2) * width, 0}),
                               Theme::Text);
        node->AddComponent<Engine::Button>();
        Services::AudioLayout::AddClickSound(*node);
        // The page's picture stands in the tab's upper part, its name under it; the name is outlined so that
        // it reads on the dark tab and on the bright one of the page shown alike.
        const float tabHeight = Theme::FooterHeight - Theme::Margin;
        // Half the tab's height less half the icon's height and the inset puts the icon's top edge
        // one CardInset below the tab's top; the label below mirrors this from the bottom edge.
        Node* icon = Ui::Panel(node, "Icon", RectTransform::Centered(Theme::FooterIconSize, {0, tabHeight / 2 - Theme::FooterIconSize.y / 2 - Theme::CardInset}),
                               Theme::Picture);
        auto* iconImage = icon->GetComponent<Engine::Image>();
        iconImage->SetSprite(Engine::MakeSprite(Theme::FooterIconSprites[k]));
        iconImage->SetPreserveAspect(true);
        // The icon covers part of the tab, so it must not take the pointer from the Button on the
        // tab itself.
        iconImage->SetRaycastTarget(false);
        Ui::Outlined(Ui::KeyText(node, "Label", RectTransform::Centered({width - Theme::RowSpacing, Theme::FooterLabelHeight},
                                                                        {0, -tabHeight / 2 + Theme::FooterLabelHeight / 2 + Theme::CardInset}),
                                 Theme::SmallFont, PageKeys[k]));
        auto* button = node->AddComponent<MenuFooterButton>();
        auto* animator = node->AddComponent<Engine::Animator>();
        // The two clips are each other's reverse: 1 to 1.15 and back. Their names must match the
        // strings MenuFooterButton plays.
        animator->AddState(ScaleClip("Activate", node, 1, ButtonActiveScale));
        animator->AddState(ScaleClip("Deactivate", node, ButtonActiveScale, 1));
        button->SetViews({node->GetComponent<Engine::Image>(), animator});
        views.FooterButtons.push_back(button);
        buttons.push_back(node);
    }
    views.ActiveSprite = Engine::MakeSprite("footer_button_active");
    views.DeactiveSprite = Engine::MakeSprite("footer_button");
    views.Strip = strip;
    views.CloseProgressionRoad = std::move(closeProgressionRoad);

    Node* managerNode = footer->CreateChild("MenuFooterManager");
    // Keeps the manager from starting before it has its views: its Start selects the Lobby at
    // once, which uses the strip and the buttons.
    managerNode->SetActive(false);
    auto* manager = managerNode->AddComponent<MenuFooterManager>();
    manager->SetViews(views);
    for (int k = 0; k < MenuFooterManager::PageCount; ++k)
        buttons[k]->GetComponent<Engine::Button>()->OnClick().Subscribe([manager, k] { manager->OnFooterButtonClick(k); });
    managerNode->SetActive(true);
    result.Manager = manager;
    return result;
}

} // namespace Quillmere::Menu
