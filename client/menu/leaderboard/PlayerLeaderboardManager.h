#pragma once
// The Ranks page: fetches the global leaderboard the first time the page is opened, draws one row per
// player (the top three keep their own look, the local player's row the own-row look) and pins a copy of
// the local player's row under the list while the real one is out of sight.

#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/ui/Sprite.h"
#include "messages/MenuMessages.h"

#include <memory>
#include <vector>

namespace Quillmere::Engine {
class LinearLayoutGroup;
class ScrollView;
} // namespace Quillmere::Engine

namespace Quillmere::Menu {

class LeaderboardScrollViewCurrentItemController;
class PlayerLeaderboardItem;

class PlayerLeaderboardManager : public Engine::Component {
public:
    using Slot = Engine::SingletonSlot<PlayerLeaderboardManager, Engine::SingletonPolicy::KeepLatest>;
    static PlayerLeaderboardManager* Instance() { return Slot::Instance(); }

    // Room left under the list for the pinned copy while the local player's row is not in it.
    static constexpr float PinnedRowPadding = 165;
    static constexpr int TopRows = 3;

    struct Views {
        Engine::Node* LeaderboardView = nullptr;
        Engine::ScrollView* ScrollView = nullptr;
        Engine::LinearLayoutGroup* ListLayout = nullptr; // on the list's content
        // The rows the layout made with their fixed look, one per top place, in order.
        std::vector<PlayerLeaderboardItem*> TopItems;
        // The hidden row every further row is copied from.
        PlayerLeaderboardItem* ItemTemplate = nullptr;
        PlayerLeaderboardItem* CurrentUserLeaderboardItem = nullptr;
        LeaderboardScrollViewCurrentItemController* ScrollViewCurrentItemController = nullptr;
        Engine::SpriteRef OtherPlayerItemBG;
        Engine::SpriteRef OtherPlayerAvatarFrameSprite;
        Engine::SpriteRef MyPlayerItemBG;
        Engine::SpriteRef MyPlayerAvatarFrameSprite;
    };

    void SetViews(const Views& value);

    // Called every time the Ranks page is scrolled to: the first call asks the server, later ones redraw.
    void Initialize();
    void ShowLeaderboard(const Models::PlayersLeaderboard& leaderboard);
    void SetScrollViewPositionToTop();
    void HideAllItems();

    bool IsInitialized() const { return isInitialized; }
    const std::vector<PlayerLeaderboardItem*>& Items() const { return leaderboardItems; }
    PlayerLeaderboardItem* CurrentUserItem() const { return views.CurrentUserLeaderboardItem; }

    void Awake() override;
    void OnDestroy() override;

private:
    PlayerLeaderboardItem* ItemAt(std::size_t index);
    void SetBottomPadding(float bottom);
    // The content is as tall as its shown rows, so that the scroll view can move it.
    void FitContent();

    Views views;
    std::vector<PlayerLeaderboardItem*> leaderboardItems;
    bool isInitialized = false;
    std::shared_ptr<Models::GetLeaderboardsResponse> leaderboards;
};

} // namespace Quillmere::Menu
