#pragma once
// One row of the leaderboard: background, avatar frame, rank, avatar, name and trophies, and the highlight
// animation that only the local player's row among the top three runs.

#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"
#include "messages/MenuMessages.h"

#include <string>

namespace Quillmere::Engine {
class Animator;
class Image;
class TextLabel;
} // namespace Quillmere::Engine

namespace Quillmere::Menu {

class PlayerLeaderboardItem : public Engine::Component {
public:
    struct Views {
        Engine::Node* Item = nullptr;
        Engine::Image* Background = nullptr;
        Engine::Image* AvatarFrame = nullptr;
        Engine::TextLabel* RankLabel = nullptr;
        Engine::Image* Avatar = nullptr;
        Engine::TextLabel* NameLabel = nullptr;
        Engine::TextLabel* TrophyLabel = nullptr;
        Engine::Animator* Highlight = nullptr;
    };

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "PlayerLeaderboardItem");
        views = value;
    }
    const Views& GetViews() const { return views; }

    // Rank label = the player's rank in decimal.
    void Initialize(const Models::LeaderboardPlayerInfo& player, Engine::SpriteRef rowBackroundSprite,
                    Engine::SpriteRef avatarFrameSprite);
    // Rank label = the given text (the server's own wording of the local player's rank).
    void Initialize(const Models::LeaderboardPlayerInfo& player, const std::string& rank,
                    Engine::SpriteRef rowBackroundSprite, Engine::SpriteRef avatarFrameSprite);
    // Avatar, name and trophies; shows the row. The rank, background and frame stay as they are.
    void Initialize(const Models::LeaderboardPlayerInfo& player);

    void EnableHighlight();
    void DisableHighlight();
    void Hide();
    bool IsShown() const;

    static constexpr auto ReferenceFields() { return Engine::References<&PlayerLeaderboardItem::views>{}; }

private:
    void SetPictures(Engine::SpriteRef rowBackroundSprite, Engine::SpriteRef avatarFrameSprite);

    Views views;
};

} // namespace Quillmere::Menu
