/*
 * Looks up and stores colours by name in a map whose transparent comparison lets a string_view be
 * searched without building a string; SetColor builds one only for a new name.
 */
#include "client/services/images/Material.h"

namespace Quillmere::Services {

bool Material::HasProperty(std::string_view name) const { return colors.find(name) != colors.end(); }

std::optional<Engine::Color> Material::GetColor(std::string_view name) const {
    auto found = colors.find(name);
    if (found == colors.end())
        return std::nullopt;
    return found->second;
}

void Material::SetColor(std::string_view name, Engine::Color color) {
    auto found = colors.find(name);
    if (found == colors.end())
        colors.emplace(std::string(name), color);
    else
        found->second = color;
}

} // namespace Quillmere::Services
