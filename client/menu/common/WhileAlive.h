#pragma once
// Wraps a reply handler so that it runs only while its component lives: replies and adverts can come back
// after the screen that asked for them is gone.

#include "engine/scene/Component.h"

#include <utility>

namespace Quillmere::Menu {

template <class F>
auto WhileAlive(const Engine::Component& component, F handler) {
    return [life = component.GetHandle(), handler = std::move(handler)](auto&&... args) {
        if (life)
            handler(std::forward<decltype(args)>(args)...);
    };
}

} // namespace Quillmere::Menu
