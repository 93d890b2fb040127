/*
 * Lets the player try avatars in a preview and asks the server to make one theirs. Open refreshes
 * the pictures and fills the grid if it has no items yet. A tap goes to SelectAvatar, which
 * changes only the preview, the outline and the remembered id; nothing is stored until a save is
 * accepted in ChangeAvatar's reply handler. items and itemIds run in parallel, so an index means
 * the same avatar in both.
 */
#include "client/menu/profile/SelectAvatarPopup.h"

#include "client/account/auth/PlayerPreferences.h"
#include "client/transport/request/RequestSender.h"
#include "client/account/connection/ServerManager.h"
#include "client/menu/profile/AvatarItemInProfile.h"
#include "client/menu/shell/MenuHeaderManager.h"
#include "client/menu/shell/ShowPopup.h"
#include "client/services/pictures/AvatarManager.h"
#include "client/ui/Theme.h"
#include "engine/scene/Node.h"
#include "engine/support/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Quillmere::Menu {

void SelectAvatarPopup::Open(Engine::Image* currentAvatarInProfile) {
    currentAvatarInProfilePopup = currentAvatarInProfile;
    Services::AvatarManager* avatars = Services::AvatarManager::Instance();
    // The pictures are fetched again at each opening; without an avatar manager the list is empty
    // and SpriteFor returns null.
    avatarSprites = avatars ? avatars->GetSprites() : std::vector<Engine::SpriteRef>{};
    views.CurrentAvatarImg->SetSprite(SpriteFor(Account::PlayerPreferences::PlayerAvatar()));
    ShowPopup(*this);
    // The buttons are built once and kept for later openings. If the server's list was still
    // empty, items stays empty too and the next opening tries again.
    if (items.empty())
        BuildGrid();
    // Comes after BuildGrid, because on the first opening there are no items to outline before it.
    ShowSelection(Account::PlayerPreferences::PlayerAvatar());
}

void SelectAvatarPopup::BuildGrid() {
    Engine::Node* templateNode = views.AvatarItem->GetNode();
    Engine::Node* grid = views.Grid;
    for (const Models::Avatar& avatar : Account::ServerManager::allAvatars) {
        Engine::Node* copy = Engine::Node::Instantiate(*templateNode, grid);
        copy->SetName("Avatar " + std::to_string(avatar.ID));
        // The copy is made from a hidden template, so it has to be switched on.
        copy->SetActive(true);
        auto* item = copy->GetComponent<AvatarItemInProfile>();
        // Both lists must grow together, as ShowSelection and ShowRefused look up an item's id by
        // its index.
        items.push_back(item);
        itemIds.push_back(avatar.ID);
        const AvatarItemInProfile::Views& itemViews = item->GetViews();
        if (itemViews.Picture)
            itemViews.Picture->SetSprite(SpriteFor(avatar.ID));
        if (itemViews.Button) {
            // The handler gets its own copy of the id, as it runs long after the loop's reference
            // is gone.
            const std::int32_t id = avatar.ID;
            itemViews.Button->OnClick().Subscribe([this, id] { SelectAvatar(id); });
        }
    }
}

// With five pictures, id 4 gives the last one, while 5 and -1 both give picture 0. With no
// pictures at all the result is null, which also keeps the fallback from indexing an empty list.
Engine::SpriteRef SelectAvatarPopup::SpriteFor(std::int32_t id) const {
    if (avatarSprites.empty())
        return nullptr;
    // Ids the pictures do not cover show picture 0.
    return id >= 0 && static_cast<std::size_t>(id) < avatarSprites.size() ? avatarSprites[static_cast<std::size_t>(id)]
                                                                          : avatarSprites[0];
}

void SelectAvatarPopup::SelectAvatar(std::int32_t id) {
    selectedAvatarId = id;
    Log::Debug("SelectAvatar " + std::to_string(id));
    views.CurrentAvatarImg->SetSprite(SpriteFor(id));
    ShowSelection(id);
}

void SelectAvatarPopup::ShowSelection(std::int32_t id) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Each outline is set either on or off, so the previous choice is cleared in the same
        // pass; an id without an item leaves none outlined.
        if (Engine::Node* outline = items[i]->GetViews().SelectionOutline)
            outline->SetActive(itemIds[i] == id);
    }
}

void SelectAvatarPopup::ShowRefused(std::int32_t id) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (itemIds[i] != id)
            continue;
        const AvatarItemInProfile::Views& itemViews = items[i]->GetViews();
        if (itemViews.Picture)
            itemViews.Picture->SetColor(Ui::Theme::LockedTint);
        // The outline goes as well, since a tap had marked this item as the current choice.
        if (itemViews.SelectionOutline)
            itemViews.SelectionOutline->SetActive(false);
    }
}

void SelectAvatarPopup::OnSaveAvatarBtn() {
    ChangeAvatar(selectedAvatarId);
}

void SelectAvatarPopup::ChangeAvatar(std::int32_t ID) {
    Models::ChangeAvatarRequest request;
    request.AvatarID = ID;
    // The picker may be gone when the reply arrives, so the handler holds a handle and looks the
    // popup up again.
    const Engine::Handle<Engine::Component> self = GetHandle();
    Networking::RequestSender::Send(request,
        [self, ID](std::shared_ptr<Models::ChangeAvatarResponse> reply) {
            Log::Debug(std::string("<< ChangeAvatarResponse ") + Models::ChangeAvatarResultName(reply->Result));
            if (reply->Result != Models::ChangeAvatarResult::OK) {
                // Only NotActive dims the item; other refusals leave the grid as it is. The picker
                // stays open after a refusal, so the player can choose another avatar.
                if (auto* popup = static_cast<SelectAvatarPopup*>(self.Get()); popup && reply->Result == Models::ChangeAvatarResult::NotActive)
                    popup->ShowRefused(ID);
                return;
            }
            // The choice is the player's now, whether or not the picker is still there to show it.
            Account::PlayerPreferences::SetPlayerAvatar(ID);
            auto* popup = static_cast<SelectAvatarPopup*>(self.Get());
            if (!popup)
                return;
            // The new id is stored before the profile picture and the header are refreshed, so
            // whatever reads the stored avatar from here on finds the new one.
            if (popup->currentAvatarInProfilePopup)
                if (Services::AvatarManager* avatars = Services::AvatarManager::Instance())
                    avatars->SetAvatarImage(popup->currentAvatarInProfilePopup, ID);
            if (MenuHeaderManager* header = MenuHeaderManager::Instance())
                header->UpdateAvatarInHeader();
            // Reached only after an accepted change, once both pictures have been dealt with.
            popup->OnBackButtonClick();
        },
        [] { Log::Debug("XX ChangeAvatarResponse FAIL"); });
}

} // namespace Quillmere::Menu
