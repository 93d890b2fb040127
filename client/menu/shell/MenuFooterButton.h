#pragma once
// One footer button: its picture and the "Activate"/"Deactivate" animations that mark the page shown.

#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

namespace Quillmere::Engine {
class Animator;
class Image;
} // namespace Quillmere::Engine

namespace Quillmere::Menu {

class MenuFooterButton : public Engine::Component {
public:
    struct Views {
        Engine::Image* Picture = nullptr;
        Engine::Animator* Animator = nullptr;
    };

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "MenuFooterButton");
        views = value;
    }

    void Activate(Engine::SpriteRef activeSprite);
    void Deactivate(Engine::SpriteRef deactiveSprite);
    bool IsActive() const { return isActive; }

private:
    Views views;
    bool isActive = false;
};

} // namespace Quillmere::Menu
