/*
 * Builds layout pieces shared by menu screens: the page area between header and footer, popup
 * holders, scrolling lists and progress bars. A list is a framed panel with a clipping viewport, a
 * content node carrying a layout group, and a ListContent that sizes that node for the scroll
 * view. The layout group and ListContent must be given the same measurements.
 */
#include "client/menu/common/MenuLayoutKit.h"

#include "client/menu/common/ListContent.h"
#include "client/services/localization/LocalizedLanguage.h"
#include "client/services/localization/Localize.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/PopupFrame.h"
#include "client/ui/Theme.h"
#include "engine/scene/Node.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Quillmere::Menu::MenuLayoutKit {

using Engine::Node;
using Engine::RectTransform;

// Fills the parent less both bars, then shifts the centre by half their difference. With a footer
// of 200 and a header of 100, the height drops by 300 and the centre rises by 50, leaving 200 free
// below and 100 above.
RectTransform PageArea() {
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, (Ui::Theme::FooterHeight - Ui::Theme::HeaderHeight) / 2},
            {0, -(Ui::Theme::FooterHeight + Ui::Theme::HeaderHeight)}};
}

Node* PopupHolder(Node* parent, const char* name, int sortingOrder) {
    return Ui::PopupFrame::Holder(parent, name, sortingOrder);
}

ScrollList VerticalList(Node* parent, const char* name, RectTransform rect, Engine::Vec2 entrySize, float spacing,
                        int columns, bool fromBottom, float entryGrowth) {
    ScrollList list;
    // The panel's picture has a rim and a soft shadow inside its rectangle. The entries are clipped by a
    // viewport set in from it, so that they end where the panel's face does, not on its rim; the entries keep
    // their place because the content's padding gives back what the inset takes.
    const float inset = Ui::Theme::ListInset;
    Ui::Panel(parent, (std::string(name) + "Frame").c_str(), rect, Ui::Theme::Panel)
        ->GetComponent<Engine::Image>()->SetRaycastTarget(false);
    // The viewport is a sibling of the frame, not its child, so its rectangle is worked out in the
    // same parent space as rect.
    RectTransform inner = rect;
    inner.SizeDelta = rect.SizeDelta - Engine::Vec2{2 * inset, 2 * inset};
    // Shrinking happens around the pivot, so the position is corrected to take the inset off every
    // side: a pivot of 0 moves by +inset, 0.5 by nothing and 1 by -inset.
    inner.AnchoredPosition = rect.AnchoredPosition + Engine::Vec2{inset * (1 - 2 * rect.Pivot.x), inset * (1 - 2 * rect.Pivot.y)};
    // Clear, but a target for presses, so that the list is dragged from between its entries too.
    list.Viewport = Ui::Panel(parent, name, inner, Ui::Theme::Clear);
    list.Content = list.Viewport->CreateChild("Content");
    RectTransform content;
    // Anchors and pivot sit on the same edge, so the list keeps that edge fixed and grows away
    // from it. The height starts at 0 and is set by ListContent on its updates.
    content.AnchorMin = {0, fromBottom ? 0.0f : 1.0f};
    content.AnchorMax = {1, fromBottom ? 0.0f : 1.0f};
    content.Pivot = {0.5f, fromBottom ? 0.0f : 1.0f};
    content.SizeDelta = {0, 0};
    list.Content->Rect() = content;
    // The edge also leaves room for an entry that grows about its centre, which the viewport would
    // otherwise clip. A height of 200 and a growth of 1.25 need 25 plus half the row spacing;
    // without growth, half the row spacing is still the least.
    const float edge = std::max({spacing - inset, 0.0f, std::ceil((entryGrowth - 1) / 2 * entrySize.y) + Ui::Theme::RowSpacing / 2});
    const Engine::Padding padding{edge, edge, edge, edge};
    if (columns > 1) {
        auto* grid = list.Content->AddComponent<Engine::GridLayoutGroup>();
        grid->SetCellSize(entrySize);
        grid->SetSpacing({spacing, spacing});
        grid->SetConstraint(Engine::GridLayoutGroup::Constraint::FixedColumnCount, columns);
        grid->SetPadding(padding);
        grid->SetChildAlignment(Engine::ChildAlignment::UpperCenter);
        // The grid is read from where the text starts: the left in English, the right in Farsi.
        auto* direction = list.Content->AddComponent<Services::Localize>();
        direction->Target = Services::TargetComponent::GridLayout;
        const auto english = static_cast<std::size_t>(Services::LanguageIndex(Services::LocalizedLanguage::English));
        const auto farsi = static_cast<std::size_t>(Services::LanguageIndex(Services::LocalizedLanguage::Farsi));
        direction->GridLayoutProperties[english] = {Services::GridStartCorner::UpperLeft, Engine::ChildAlignment::UpperCenter};
        direction->GridLayoutProperties[farsi] = {Services::GridStartCorner::UpperRight, Engine::ChildAlignment::UpperCenter};
    } else {
        auto* column = list.Content->AddComponent<Engine::LinearLayoutGroup>(Engine::LinearLayoutGroup::Axis::Vertical);
        column->SetSpacing(spacing);
        column->SetPadding(padding);
        column->SetReverseArrangement(fromBottom);
        column->SetChildAlignment(fromBottom ? Engine::ChildAlignment::LowerCenter : Engine::ChildAlignment::UpperCenter);
    }
    // Takes the same values as the layout group, or the scroll range would not match the rows.
    // Seven shown entries in 3 columns make 3 rows; with height 200, spacing 20 and edge 25 that
    // is 600 + 40 + 50 = 690.
    list.Content->AddComponent<ListContent>(entrySize, spacing, columns, edge);
    list.View = list.Viewport->AddComponent<Engine::ScrollView>();
    list.View->SetContent(list.Content);
    list.View->SetHorizontal(false);
    list.View->SetVertical(true);
    return list;
}

// Returns the fill, not the track, so the caller holds the image whose filled part shows the
// progress. Neither image takes presses.
Engine::Image* Bar(Node* parent, const char* name, RectTransform rect) {
    Node* track = Ui::Panel(parent, name, rect, Ui::Theme::Picture);
    track->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Ui::Theme::BarFrameSprite));
    track->GetComponent<Engine::Image>()->SetRaycastTarget(false);
    auto* fill = Ui::Panel(track, "Fill", RectTransform::Stretch(), Ui::Theme::Fill)->GetComponent<Engine::Image>();
    fill->SetSprite(Engine::MakeSprite(Ui::Theme::BarFillTintSprite));
    fill->SetType(Engine::Image::ImageType::Filled);
    fill->SetFillMethod(Engine::Image::FillMethod::Horizontal);
    fill->SetRaycastTarget(false);
    return fill;
}

} // namespace Quillmere::Menu::MenuLayoutKit
