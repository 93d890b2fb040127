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
    if (views.RankLabel)
        views.RankLabel->SetText(rank);
    Initialize(player);
}

void PlayerLeaderboardItem::Initialize(const Models::LeaderboardPlayerInfo& player) {
    if (views.Avatar) {
        if (Services::AvatarManager* avatars = Services::AvatarManager::Instance())
            views.Avatar->SetSprite(avatars->GetSpriteByID(player.AvatarID));
    }
    if (views.NameLabel)
        views.NameLabel->SetText(player.Username.value_or(""));
    if (views.TrophyLabel)
        views.TrophyLabel->SetText(std::to_string(player.Score));
    if (views.Item)
        views.Item->SetActive(true);
}

void PlayerLeaderboardItem::SetPictures(Engine::SpriteRef rowBackroundSprite, Engine::SpriteRef avatarFrameSprite) {
    if (views.Background)
        views.Background->SetSprite(std::move(rowBackroundSprite));
    if (views.AvatarFrame)
        views.AvatarFrame->SetSprite(std::move(avatarFrameSprite));
}

void PlayerLeaderboardItem::EnableHighlight() {
    if (views.Highlight)
        views.Highlight->SetEnabled(true);
}

void PlayerLeaderboardItem::DisableHighlight() {
    if (views.Highlight)
        views.Highlight->SetEnabled(false);
}

void PlayerLeaderboardItem::Hide() {
    if (views.Item)
        views.Item->SetActive(false);
}

bool PlayerLeaderboardItem::IsShown() const {
    return views.Item && views.Item->ActiveSelf();
}

} // namespace Quillmere::Menu
