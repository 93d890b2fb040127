/*
 * Builds a reward entry in code and switches it between its two faces. The coin and booster
 * pictures share one rectangle, so each Show method turns one on and the other off, and both write
 * the same count label. Build must come first, since the Show methods work on the nodes it stores
 * in the row.
 */
#include "client/menu/common/RewardRow.h"

#include "client/ui/LayoutKit.h"
#include "client/ui/Theme.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Sprite.h"

#include <string>
#include <utility>

namespace Quillmere::Menu {

using Engine::RectTransform;
using Ui::Theme::RewardPictureSize;

RewardRow RewardRow::Build(Engine::Node* parent, const char* name, RectTransform rect) {
    RewardRow row;
    row.Root = parent->CreateChild(name);
    row.Root->Rect() = rect;
    const RectTransform pictureRect = RectTransform::Centered(RewardPictureSize, {0, Ui::Theme::RowSpacing});
    row.CoinPicture = Ui::Panel(row.Root, CoinPictureName, pictureRect, Ui::Theme::Text);
    auto* coin = row.CoinPicture->GetComponent<Engine::Image>();
    coin->SetSprite(Engine::MakeSprite("coin"));
    coin->SetPreserveAspect(true);
    // Presses go through the coin to whatever lies under it.
    coin->SetRaycastTarget(false);
    row.Booster = BoosterPicture::Build(row.Root, BoosterViewName, pictureRect);
    // The picture is raised by RowSpacing and this label is centred half a picture below the row's
    // centre, which puts its middle RowSpacing under the picture's lower edge.
    const RectTransform countRect = RectTransform::Centered(
        {RewardPictureSize.x + 2 * Ui::Theme::Margin, Ui::Theme::SmallFont + Ui::Theme::RowSpacing},
        {0, -RewardPictureSize.y / 2});
    row.Count = Ui::Text(row.Root, CountName, countRect, Ui::Theme::SmallFont);
    row.Count->SetColor(Ui::Theme::Gold);
    // Gold reads on every slot of the wheel and every card only with its outline.
    Ui::Outlined(row.Count);
    return row;
}

void RewardRow::ShowCoin(std::int32_t coin) const {
    Count->SetText(std::to_string(coin));
    CoinPicture->SetActive(true);
    Booster.Root->SetActive(false);
}

void RewardRow::ShowBooster(Engine::SpriteRef picture, Engine::SpriteRef frame, const std::string& count) const {
    Booster.Show(std::move(picture), std::move(frame));
    Count->SetText(count);
    CoinPicture->SetActive(false);
    Booster.Root->SetActive(true);
}

} // namespace Quillmere::Menu
