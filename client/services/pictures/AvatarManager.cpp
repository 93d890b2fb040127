#include "client/services/pictures/AvatarManager.h"

#include "engine/ui/Image.h"
#include "engine/support/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

#include <string>

namespace Quillmere::Services {

void AvatarManager::Awake() { Slot::Register(this); }

void AvatarManager::Start() {
    // Moved here rather than in Awake: Awake may run while the new screen's tree is being walked, and the
    // tree must not change under that walk.
    Engine::World* world = GetWorld();
    if (world && !GetNode()->IsDescendantOf(world->PersistentRoot()))
        world->MakePersistent(GetNode());
}

void AvatarManager::OnDestroy() {
    Slot::Clear(this);
}

Engine::SpriteRef AvatarManager::GetSpriteByID(std::int32_t id) const {
    if (avatarSprites.empty()) {
        Log::Warning("AvatarManager: no avatar pictures; avatar " + std::to_string(id) + " has none");
        return nullptr;
    }
    // A negative id is as unknown as one past the end: both show the first picture.
    if (id < 0 || static_cast<std::size_t>(id) >= avatarSprites.size())
        return avatarSprites.front();
    return avatarSprites[static_cast<std::size_t>(id)];
}

void AvatarManager::SetAvatarImage(Engine::Image* img, std::int32_t id) const {
    if (!img)
        return;
    img->SetSprite(GetSpriteByID(id));
}

} // namespace Quillmere::Services
