#pragma once
// The avatar pictures by avatar id. Each manager created becomes the instance and moves to the persistent
// root at its first frame, so that the pictures outlive the screen that brought them.

#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <vector>

namespace Quillmere::Engine {
class Image;
}

namespace Quillmere::Services {

class AvatarManager : public Engine::Component {
public:
    // The latest manager created that still lives, or null.
    using Slot = Engine::SingletonSlot<AvatarManager, Engine::SingletonPolicy::KeepLatest>;
    static AvatarManager* Instance() { return Slot::Instance(); }

    // Shows the avatar's picture in `img` (nothing happens for a null image).
    void SetAvatarImage(Engine::Image* img, std::int32_t id) const;
    // Entry `id`, or entry 0 for an id outside the array; null only when there are no pictures at all.
    Engine::SpriteRef GetSpriteByID(std::int32_t id) const;
    const std::vector<Engine::SpriteRef>& GetSprites() const { return avatarSprites; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Entry k is the picture of avatar id k.
    std::vector<Engine::SpriteRef> avatarSprites;
};

} // namespace Quillmere::Services
