#include "client/services/images/RemoteSprites.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace Quillmere::Services {
namespace {

struct Entry {
    Engine::Sprite Sprite;
    Platform::Picture Picture;
};

struct Registry {
    // The renderer may ask from its own thread, so lookups take the lock too.
    std::mutex Mutex;
    std::map<std::string, std::weak_ptr<const Entry>, std::less<>> Entries;
    std::uint64_t NextSerial = 1;
};

Registry& Shared() {
    static Registry registry;
    return registry;
}

} // namespace

Engine::SpriteRef RemoteSprites::Make(std::string_view cacheKey, Platform::Picture picture) {
    Registry& registry = Shared();
    std::lock_guard lock(registry.Mutex);
    std::erase_if(registry.Entries, [](const auto& item) { return item.second.expired(); });

    std::string name = std::string(NamePrefix) + std::string(cacheKey) + "#" + std::to_string(registry.NextSerial++);
    const Engine::Vec2 size{static_cast<float>(picture.Width), static_cast<float>(picture.Height)};
    auto entry = std::make_shared<const Entry>(Entry{Engine::Sprite{name, size}, std::move(picture)});
    registry.Entries[name] = entry;
    // The sprite shares the entry's life, so the pixels go when the last element lets go of the sprite.
    return Engine::SpriteRef(entry, &entry->Sprite);
}

std::shared_ptr<const Platform::Picture> RemoteSprites::Pixels(std::string_view spriteName) {
    Registry& registry = Shared();
    std::lock_guard lock(registry.Mutex);
    auto found = registry.Entries.find(spriteName);
    if (found == registry.Entries.end())
        return nullptr;
    auto entry = found->second.lock();
    if (!entry)
        return nullptr;
    return std::shared_ptr<const Platform::Picture>(entry, &entry->Picture);
}

} // namespace Quillmere::Services
