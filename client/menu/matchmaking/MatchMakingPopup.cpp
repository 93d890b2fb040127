#include "client/menu/matchmaking/MatchMakingPopup.h"

#include "client/account/auth/PlayerPreferences.h"
#include "client/services/pictures/AvatarManager.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/TextLabel.h"

#include <string>

namespace Quillmere::Menu {

void MatchMakingPopup::Show() {
    StopRoutine(closing);
    if (Engine::Node* root = Root())
        root->SetActive(true);
    views.UsernameTxt->SetText(Account::PlayerPreferences::Username());
    views.PlayerTrophyTxt->SetText(std::to_string(Account::PlayerPreferences::Trophy()));
    if (const Services::AvatarManager* avatars = Services::AvatarManager::Instance())
        avatars->SetAvatarImage(views.UserAvatar, Account::PlayerPreferences::PlayerAvatar());
}

void MatchMakingPopup::SetOpponent(const Models::RoomPlayerInfo& info) {
    views.EnemynameTxt->SetText(info.Username.value_or(""));
    if (const Services::AvatarManager* avatars = Services::AvatarManager::Instance())
        avatars->SetAvatarImage(views.EnemyAvatar, info.Avatar);
    views.EnemyTrophyTxt->SetText(std::to_string(info.Trophy));
}

void MatchMakingPopup::Close() {
    StopRoutine(closing);
    closing = StartRoutine(CloseRoutine());
}

Engine::Routine MatchMakingPopup::CloseRoutine() {
    views.Animator->Play(OutroState);
    co_await Engine::WaitMilliseconds(OutroMilliseconds);
    DisablePopup();
}

} // namespace Quillmere::Menu
