#pragma once
// The frame every popup is built on: a dimmed backdrop that catches presses (the popup's root view), a
// window centred on it, an optional localised title and close button, and the animator with the opening
// ("Start") and "Close" clips; "Close" ends by hiding the popup through ClosePopup. A popup's layout builds
// the frame, then adds only what it has of its own inside `Window`.

#include "engine/support/Math.h"

#include <functional>
#include <string_view>

namespace Quillmere::Engine {
class Animator;
class Node;
} // namespace Quillmere::Engine

namespace Quillmere::Services {
class Localize;
class Popup;
} // namespace Quillmere::Services

namespace Quillmere::Ui {

struct PopupFrameOptions {
    Engine::Vec2 WindowSize{860, 560};
    // Localisation key of the title; empty for none.
    std::string_view TitleKey;
    // A close button in the window's top corner (the corner follows the text direction).
    bool CloseButton = true;
    // What the close button does; by default the popup's OnBackButtonClick (its "Close" clip).
    std::function<void()> OnClose;
};

struct PopupFrame {
    static constexpr const char* WindowName = "Window";
    static constexpr const char* TitleName = "Window/Title";
    static constexpr const char* CloseButtonName = "Window/CloseButton";
    // Seconds of the opening and closing clips.
    static constexpr float AnimationSeconds = 0.15f;

    Engine::Node* Root = nullptr;
    Engine::Node* Window = nullptr;
    Services::Localize* Title = nullptr;
    Engine::Node* CloseButton = nullptr;
    Engine::Animator* Animator = nullptr;

    // Builds the frame as a child `name` of `parent` and makes its backdrop `popup`'s root. The root is left
    // shown: the caller hides it once the popup's components are in place.
    static PopupFrame Build(Engine::Node* parent, const char* name, Services::Popup* popup,
                            const PopupFrameOptions& options = {});
};

} // namespace Quillmere::Ui
