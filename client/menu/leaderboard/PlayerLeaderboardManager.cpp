/*
 * Fetches the leaderboard once and draws it into a growing pool of rows. The first Initialize
 * sends the request and its reply is stored and drawn; later calls redraw the stored reply.
 * ShowLeaderboard hides the whole pool, fills the rows it needs, sizes the content and then hands
 * over to the scroll controller, which decides whether the pinned row shows. SetViews must come
 * before Awake and Initialize, as both use the views.
 */
#include "client/menu/leaderboard/PlayerLeaderboardManager.h"

#include "client/account/auth/PlayerPreferences.h"
#include "client/transport/request/RequestSender.h"
#include "client/menu/leaderboard/LeaderboardScrollViewCurrentItemController.h"
#include "client/menu/leaderboard/PlayerLeaderboardItem.h"
#include "engine/scene/Node.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/ScrollView.h"

namespace Quillmere::Menu {

void PlayerLeaderboardManager::SetViews(const Views& value) {
    Engine::RequireViews(value, "PlayerLeaderboardManager");
    views = value;
    // The pool starts with the fixed top rows, so the first indexes reach them and ItemAt adds
    // copies of the template behind them.
    leaderboardItems = views.TopItems;
}

void PlayerLeaderboardManager::Awake() {
    Slot::Register(this);
    views.LeaderboardView->SetActive(false);
}

void PlayerLeaderboardManager::OnDestroy() {
    Slot::Clear(this);
}

void PlayerLeaderboardManager::Initialize() {
    if (isInitialized) {
        // A visit before the first reply finds nothing stored and draws nothing.
        if (leaderboards && leaderboards->GlobalLeaderboard)
            ShowLeaderboard(*leaderboards->GlobalLeaderboard);
        return;
    }
    // Set before sending, so that a second visit while the reply is still on its way does not send
    // another request.
    isInitialized = true;
    HideAllItems();
    // The reply may come after this component is gone; the handle then gives null and the reply is
    // dropped.
    const Engine::Handle<Engine::Component> self = GetHandle();
    Networking::RequestSender::Send(Models::GetLeaderboardsRequest{},
        [self](std::shared_ptr<Models::GetLeaderboardsResponse> reply) {
            auto* manager = static_cast<PlayerLeaderboardManager*>(self.Get());
            if (!manager)
                return;
            manager->leaderboards = reply;
            manager->ShowLeaderboard(reply->GlobalLeaderboard.value_or(Models::PlayersLeaderboard{}));
        });
}

// Clears what the last drawing left: if ten rows were shown and six come now, the last four stay
// hidden. The bottom padding also returns to its value for a list without the player's own row.
void PlayerLeaderboardManager::HideAllItems() {
    for (PlayerLeaderboardItem* item : leaderboardItems)
        item->Hide();
    views.CurrentUserLeaderboardItem->Hide();
    SetBottomPadding(PinnedRowPadding);
}

void PlayerLeaderboardManager::ShowLeaderboard(const Models::PlayersLeaderboard& leaderboard) {
    HideAllItems();
    const int me = Account::PlayerPreferences::PlayerID();
    const std::string yourRank = leaderboard.YourRank.value_or("");
    // Both branches give a value, so the list is copied here and the reference keeps that copy
    // alive to the end of the method.
    const auto& players = leaderboard.Players ? *leaderboard.Players : std::vector<Models::LeaderboardPlayerInfo>{};
    for (std::size_t i = 0; i < players.size(); ++i) {
        PlayerLeaderboardItem* item = ItemAt(i);
        if (!item)
            break;
        const Models::LeaderboardPlayerInfo& player = players[i];
        const bool isMe = player.PlayerID == me;
        // The top rows keep the rank text and pictures from the layout, and only the highlight
        // marks the local player. It is turned off for the others because the rows are reused
        // between drawings.
        if (i < TopRows) {
            item->Initialize(player);
            if (isMe)
                item->EnableHighlight();
            else
                item->DisableHighlight();
        } else if (isMe) {
            item->Initialize(player, yourRank, views.MyPlayerItemBG, views.MyPlayerAvatarFrameSprite);
        } else {
            item->Initialize(player, views.OtherPlayerItemBG, views.OtherPlayerAvatarFrameSprite);
        }
        if (isMe) {
            SetBottomPadding(0);
            views.ScrollViewCurrentItemController->SetCurrentItem(item->GetViews().Item);
        }
    }

    if (PlayerLeaderboardItem* pinned = views.CurrentUserLeaderboardItem) {
        // Filled from the saved preferences instead of the reply's list, so the pinned row does
        // not depend on the player being in that list. Its rank is the reply's text, so the Rank
        // field is left alone.
        Models::LeaderboardPlayerInfo mine;
        mine.PlayerID = me;
        mine.Username = Account::PlayerPreferences::Username();
        mine.AvatarID = Account::PlayerPreferences::PlayerAvatar();
        mine.Score = Account::PlayerPreferences::Trophy();
        pinned->Initialize(mine, yourRank, views.MyPlayerItemBG, views.MyPlayerAvatarFrameSprite);
        // The controller decides whether the copy shows.
        pinned->Hide();
    }

    views.LeaderboardView->SetActive(true);
    // The height must be settled before the scroll position, and both before the controller
    // measures the row, or its first answer would rest on old positions.
    FitContent();
    SetScrollViewPositionToTop();
    views.ScrollViewCurrentItemController->Initialize();
}

void PlayerLeaderboardManager::SetScrollViewPositionToTop() {
    views.ScrollView->SetVerticalNormalizedPosition(1);
}

// Grows the pool up to the index and keeps the copies for later drawings. With three rows in the
// pool, index 4 adds "Row 3" and "Row 4" when the template is named "Row". The template itself
// never joins the pool.
PlayerLeaderboardItem* PlayerLeaderboardManager::ItemAt(std::size_t index) {
    while (leaderboardItems.size() <= index) {
        Engine::Node* templateNode = views.ItemTemplate->GetNode();
        Engine::Node* copy = Engine::Node::Instantiate(*templateNode, templateNode->Parent());
        copy->SetName(templateNode->Name() + " " + std::to_string(leaderboardItems.size()));
        leaderboardItems.push_back(copy->GetComponent<PlayerLeaderboardItem>());
    }
    return leaderboardItems[index];
}

void PlayerLeaderboardManager::SetBottomPadding(float bottom) {
    Engine::Padding padding = views.ListLayout->GetPadding();
    padding.Bottom = bottom;
    views.ListLayout->SetPadding(padding);
}

// Adds up the padding, the heights of the shown children and the gaps between them; hidden rows
// and the hidden template take no room. Five rows of 150 with a spacing of 20 and no padding give
// 750 + 80 = 830.
void PlayerLeaderboardManager::FitContent() {
    Engine::Node* content = views.ListLayout->GetNode();
    const Engine::Padding padding = views.ListLayout->GetPadding();
    float height = padding.Top + padding.Bottom;
    int shown = 0;
    for (const auto& child : content->Children()) {
        if (child->ActiveSelf() && child->HasRect()) {
            height += child->RectSize().y;
            ++shown;
        }
    }
    // With no rows shown, the formula would take one spacing away from the padding.
    if (shown > 1)
        height += views.ListLayout->Spacing() * static_cast<float>(shown - 1);
    // The layout anchors the content's top and bottom to the same edge, so this size delta is its
    // full height.
    content->Rect().SizeDelta.y = height;
    views.ListLayout->Rebuild();
}

} // namespace Quillmere::Menu
