#pragma once
// The common part of drawn interface elements: a tint colour and whether the element catches the pointer.

#include "engine/scene/Component.h"
#include "engine/support/Math.h"

namespace Quillmere::Engine {

class Graphic : public Component {
public:
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
    // A raycast target stops the pointer: it receives presses, and what lies behind it does not.
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

private:
    Color color = Color::White();
    bool raycastTarget = true;
};

} // namespace Quillmere::Engine
