#pragma once
// A 3D object's drawing: the material it is drawn with. The image cache puts pictures on it.

#include "client/services/images/Material.h"
#include "engine/scene/Component.h"

namespace Quillmere::Services {

class MaterialRenderer : public Engine::Component {
public:
    Material& GetMaterial() { return material; }
    const Material& GetMaterial() const { return material; }

private:
    Material material;
};

} // namespace Quillmere::Services
