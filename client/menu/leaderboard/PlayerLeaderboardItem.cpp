/*
 * Fills one leaderboard row from a player's data. The Initialize overloads form a chain: the first
 * turns the numeric rank into text, the second sets the pictures and that text, and the last
 * writes the player's own data and shows the row. A caller that enters at the last one keeps the
 * rank and pictures already there.
 */
#include "client/menu/leaderboard/PlayerLeaderboardItem.h"

#include "client/services/pictures/AvatarManager.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <utility>

namespace Quillmere::Menu {

void PlayerLeaderboardItem::Initialize(const Models::LeaderboardPlayerInfo& player, Engine::SpriteRef rowBackroundSprite,
                                       Engine::SpriteRef avatarFrameSprite) {
    Initialize(player, std::to_string(player.Rank), std::move(rowBackroundSprite), std::move(avatarFrameSprite));
}

void PlayerLeaderboardItem::Initialize(const Models::LeaderboardPlayerInfo& player, const std::string& rank,
                                       Engine::SpriteRef rowBackroundSprite, Engine::SpriteRef avatarFrameSprite) {
    SetPictures(std::move(rowBackroundSprite), std::move(avatarFrameSprite));
    views.RankLabel->SetText(rank);
    Initialize(player);
}

void PlayerLeaderboardItem::Initialize(const Models::LeaderboardPlayerInfo& player) {
    // Without an avatar manager the row keeps the avatar picture it had.
    if (Services::AvatarManager* avatars = Services::AvatarManager::Instance())
        views.Avatar->SetSprite(avatars->GetSpriteByID(player.AvatarID));
    views.NameLabel->SetText(player.Username.value_or(""));
    views.TrophyLabel->SetText(std::to_string(player.Score));
    // Each overload ends here, so a caller that wants a filled but hidden row must call Hide
    // afterwards.
    views.Item->SetActive(true);
}

void PlayerLeaderboardItem::SetPictures(Engine::SpriteRef rowBackroundSprite, Engine::SpriteRef avatarFrameSprite) {
    views.Background->SetSprite(std::move(rowBackroundSprite));
    views.AvatarFrame->SetSprite(std::move(avatarFrameSprite));
}

void PlayerLeaderboardItem::EnableHighlight() {
    views.Highlight->SetEnabled(true);
}

void PlayerLeaderboardItem::DisableHighlight() {
    views.Highlight->SetEnabled(false);
}

void PlayerLeaderboardItem::Hide() {
    views.Item->SetActive(false);
}

// Reads the row's own flag, which can be true while a parent node is hidden.
bool PlayerLeaderboardItem::IsShown() const {
    return views.Item->ActiveSelf();
}

} // namespace Quillmere::Menu
