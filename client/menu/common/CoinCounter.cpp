/*
 * Builds a coin counter as a panel with a square icon at its left end and a gold label filling the
 * rest.
 */
#include "client/menu/common/CoinCounter.h"

#include "client/ui/LayoutKit.h"
#include "client/ui/Theme.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"

namespace Quillmere::Menu {

using Engine::RectTransform;

CoinCounter CoinCounter::Build(Engine::Node* parent, const char* name, RectTransform rect) {
    CoinCounter counter;
    counter.Root = Ui::Panel(parent, name, rect, Ui::Theme::Panel);
    const float height = rect.SizeDelta.y;
    // Positions are offsets from the panel's centre. A 200 by 40 panel puts the 40-wide icon at x
    // -80, covering -100 to -60; the label is 160 wide at x 20, covering -60 to 100, so the two
    // meet without overlapping.
    RectTransform iconRect = RectTransform::Centered({height, height}, {-rect.SizeDelta.x / 2 + height / 2, 0});
    auto* icon = Ui::Panel(counter.Root, "Icon", iconRect, Ui::Theme::Text)->GetComponent<Engine::Image>();
    icon->SetSprite(Engine::MakeSprite("coin"));
    icon->SetRaycastTarget(false);
    RectTransform labelRect = RectTransform::Centered({rect.SizeDelta.x - height, height}, {height / 2, 0});
    counter.Label = Ui::Text(counter.Root, LabelName, labelRect, Ui::Theme::BodyFont);
    counter.Label->SetColor(Ui::Theme::Gold);
    return counter;
}

} // namespace Quillmere::Menu
