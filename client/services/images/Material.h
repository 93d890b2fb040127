#pragma once
// What a 3D object is drawn with: a main texture and named colour properties such as "_Color".

#include "engine/support/Math.h"
#include "engine/ui/Sprite.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Quillmere::Services {

class Material {
public:
    const Engine::SpriteRef& MainTexture() const { return mainTexture; }
    void SetMainTexture(Engine::SpriteRef texture) { mainTexture = std::move(texture); }

    bool HasProperty(std::string_view name) const;
    // The colour of a property, or none when the material has no such property.
    std::optional<Engine::Color> GetColor(std::string_view name) const;
    // Adds the property when the material lacks it.
    void SetColor(std::string_view name, Engine::Color color);

private:
    Engine::SpriteRef mainTexture;
    std::map<std::string, Engine::Color, std::less<>> colors;
};

} // namespace Quillmere::Services
