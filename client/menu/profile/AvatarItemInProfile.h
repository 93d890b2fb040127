#pragma once
// One avatar button of the picker: the avatar's picture and a selection outline.

#include "engine/scene/Component.h"

namespace Quillmere::Engine {
class Button;
class Image;
} // namespace Quillmere::Engine

namespace Quillmere::Menu {

class AvatarItemInProfile : public Engine::Component {
public:
    struct Views {
        Engine::Button* Button = nullptr;
        Engine::Image* Picture = nullptr;
        Engine::Node* SelectionOutline = nullptr;
    };

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "AvatarItemInProfile");
        views = value;
    }
    const Views& GetViews() const { return views; }

    static constexpr auto ReferenceFields() { return Engine::References<&AvatarItemInProfile::views>{}; }

private:
    Views views;
};

} // namespace Quillmere::Menu
