#pragma once
// The avatar picker: one button per avatar the server offers, a large preview of the last one tapped, and
// a save button that asks the server for the change.

#include "client/services/popups/Popup.h"
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <vector>

namespace Quillmere::Engine {
class Image;
}

namespace Quillmere::Menu {

class AvatarItemInProfile;

class SelectAvatarPopup : public Services::Popup {
public:
    struct Views {
        Engine::Image* CurrentAvatarImg = nullptr;
        // The hidden button every avatar button is copied from, inside the grid.
        AvatarItemInProfile* AvatarItem = nullptr;
        Engine::Node* Grid = nullptr;
    };

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "SelectAvatarPopup");
        views = value;
    }

    // Shows the picker; `currentAvatarInProfilePopup` is the profile's picture, changed after a save.
    void Open(Engine::Image* currentAvatarInProfilePopup);
    // An avatar button.
    void SelectAvatar(std::int32_t id);
    // Bound to the save button.
    void OnSaveAvatarBtn();
    void ChangeAvatar(std::int32_t ID);

    std::int32_t SelectedAvatarId() const { return selectedAvatarId; }
    const std::vector<AvatarItemInProfile*>& Items() const { return items; }

private:
    Engine::SpriteRef SpriteFor(std::int32_t id) const;
    void BuildGrid();
    // Outlines the item of `id` and no other.
    void ShowSelection(std::int32_t id);
    // Dims the item of an avatar the server refused, so that it no longer looks like a choice.
    void ShowRefused(std::int32_t id);

    Views views;
    Engine::Image* currentAvatarInProfilePopup = nullptr;
    std::int32_t selectedAvatarId = 0;
    std::vector<Engine::SpriteRef> avatarSprites;
    std::vector<AvatarItemInProfile*> items;
    std::vector<std::int32_t> itemIds; // the avatar id of each item
};

} // namespace Quillmere::Menu
