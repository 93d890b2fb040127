/*
 * Draws the waiting popup from the stored player data and runs two routines on it: one flicks
 * avatars through the opponent's slot, the other waits out the closing clip and hides the popup.
 * Show cancels a pending close, and drawing an opponent stops the flicking. The last opponent
 * lives in a static member, so a second instance can still draw it after the screen switch.
 */
#include "client/menu/matchmaking/MatchMakingPopup.h"

#include "client/account/auth/PlayerPreferences.h"
#include "client/services/localization/Localize.h"
#include "client/services/pictures/AvatarManager.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/TextLabel.h"

#include <cstdint>
#include <string>

namespace Quillmere::Menu {

void MatchMakingPopup::Show() {
    // A close still waiting out its outro would otherwise hide the popup just after it is shown
    // again.
    StopRoutine(closing);
    if (Engine::Node* root = Root())
        root->SetActive(true);
    views.UsernameTxt->SetText(Account::PlayerPreferences::Username());
    views.PlayerTrophyTxt->SetText(std::to_string(Account::PlayerPreferences::Trophy()));
    if (const Services::AvatarManager* avatars = Services::AvatarManager::Instance())
        avatars->SetAvatarImage(views.UserAvatar, Account::PlayerPreferences::PlayerAvatar());
    // This copy returns before the searching title and the cycling are set up.
    if (views.ShowsFoundOpponent) {
        ShowOpponent(lastOpponent);
        return;
    }
    views.Title->SetKey(SearchingKey, {});
    for (Engine::TextLabel* label : {views.EnemynameTxt, views.EnemyTrophyTxt})
        label->SetText("");
    StopRoutine(cycling);
    cycling = StartRoutine(CycleAvatars());
}

Engine::Routine MatchMakingPopup::CycleAvatars() {
    // No opponent yet: the slot flicks through the avatars, so that it never stands empty.
    for (std::int32_t id = 0;; ++id) {
        const Services::AvatarManager* avatars = Services::AvatarManager::Instance();
        if (!avatars || avatars->GetSprites().empty())
            co_return;
        // The counter wraps at the sprite count: with 5 sprites, id 7 gives 7 % 5 = 2.
        avatars->SetAvatarImage(views.EnemyAvatar, id % static_cast<std::int32_t>(avatars->GetSprites().size()));
        co_await Engine::WaitMilliseconds(CycleMilliseconds);
    }
}

void MatchMakingPopup::SetOpponent(const Models::RoomPlayerInfo& info) {
    lastOpponent = info;
    ShowOpponent(info);
}

void MatchMakingPopup::ShowOpponent(const Models::RoomPlayerInfo& info) {
    StopRoutine(cycling);
    views.Title->SetKey(FoundKey, {});
    views.EnemynameTxt->SetText(info.Username.value_or(""));
    if (const Services::AvatarManager* avatars = Services::AvatarManager::Instance())
        avatars->SetAvatarImage(views.EnemyAvatar, info.Avatar);
    views.EnemyTrophyTxt->SetText(std::to_string(info.Trophy));
}

void MatchMakingPopup::Close() {
    // A second call restarts the clip and its full wait.
    StopRoutine(closing);
    closing = StartRoutine(CloseRoutine());
}

Engine::Routine MatchMakingPopup::CloseRoutine() {
    views.Animator->Play(OutroState);
    co_await Engine::WaitMilliseconds(OutroMilliseconds);
    DisablePopup();
}

} // namespace Quillmere::Menu
