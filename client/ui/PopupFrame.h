#pragma once
// The frame every popup is built on: a dimmed backdrop that catches presses (the popup's root view), a
// window centred on it, an optional localised title and close button, and the animator with the opening
// ("Start") and "Close" clips; "Close" ends by hiding the popup through ClosePopup. A popup's layout builds
// the frame, then adds only what it has of its own inside `Window`, placed with BodyRect and ButtonRect.

#include "client/ui/Theme.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/support/Math.h"

#include <functional>
#include <string_view>

namespace Quillmere::Engine {
class Animator;
} // namespace Quillmere::Engine

namespace Quillmere::Services {
class Localize;
class Popup;
} // namespace Quillmere::Services

namespace Quillmere::Ui {

struct PopupFrameOptions {
    Engine::Vec2 WindowSize = Theme::DialogWindow;
    Engine::Color WindowColor = Theme::Window;
    Engine::Color BackdropColor = Theme::Backdrop;
    // Localisation key of the title; empty for none.
    std::string_view TitleKey;
    // A close button in the window's top corner (the corner follows the text direction).
    bool CloseButton = true;
    // What the close button does; by default the popup's OnBackButtonClick (its "Close" clip).
    std::function<void()> OnClose;
    // The opening and closing clips: their length, and the window's scale when closed.
    float AnimationSeconds = Theme::PopupAnimationSeconds;
    float ClosedScale = Theme::PopupClosedScale;
};

template <class T>
struct HeldPopup;

struct PopupFrame {
    static constexpr const char* WindowName = "Window";
    static constexpr const char* TitleName = "Window/Title";
    static constexpr const char* CloseButtonName = "Window/CloseButton";
    static constexpr const char* StartState = "Start";
    static constexpr const char* CloseState = "Close";
    // Seconds of the opening and closing clips unless the options say otherwise.
    static constexpr float AnimationSeconds = Theme::PopupAnimationSeconds;

    Engine::Node* Root = nullptr;
    Engine::Node* Window = nullptr;
    Services::Localize* Title = nullptr;
    Engine::Node* CloseButton = nullptr;
    Engine::Animator* Animator = nullptr;
    Engine::Vec2 WindowSize{};

    // Builds the frame as a child `name` of `parent` and makes its backdrop `popup`'s root. Without a popup
    // component (a screen's own simple popup) the end of "Close" hides the root itself. The root is left
    // shown: the caller hides it once the popup's components are in place.
    static PopupFrame Build(Engine::Node* parent, const char* name, Services::Popup* popup,
                            const PopupFrameOptions& options = {});

    // A full-screen holder `name` under `parent` with a draw layer of its own at `sortingOrder`: a popup's
    // component goes on it and its frame under it.
    static Engine::Node* Holder(Engine::Node* parent, const char* name, int sortingOrder);

    // A popup of component `T` on a holder of its own (see Holder), with its frame built under the holder
    // as `frameName`. The layout fills the frame's window, then hands the component its views with Finish.
    template <class T>
    static HeldPopup<T> BuildHeld(Engine::Node* parent, const char* holderName, int sortingOrder,
                                  const PopupFrameOptions& options, const char* frameName = "Popup");

    // The width inside the window's side margins, where its text and lists go.
    float InnerWidth() const { return WindowSize.x - 2 * Theme::Margin; }
    // A block of text `height` tall across the window, from under the title (or the top margin) down.
    Engine::RectTransform BodyRect(float height) const;
    // A button of `size` on the window's button row, its centre `x` from the middle.
    Engine::RectTransform ButtonRect(Engine::Vec2 size, float x = 0,
                                     float rowInset = Theme::ButtonRowInset) const;
};

template <class T>
struct HeldPopup {
    T* Popup = nullptr;
    PopupFrame Frame;

    // Hands the component its views and hides the popup until it is opened; returns the component.
    template <class Views>
    T* Finish(const Views& views) const {
        Popup->SetViews(views);
        Frame.Root->SetActive(false);
        return Popup;
    }
};

template <class T>
HeldPopup<T> PopupFrame::BuildHeld(Engine::Node* parent, const char* holderName, int sortingOrder,
                                   const PopupFrameOptions& options, const char* frameName) {
    Engine::Node* holder = Holder(parent, holderName, sortingOrder);
    T* popup = holder->AddComponent<T>();
    return {popup, Build(holder, frameName, popup, options)};
}

} // namespace Quillmere::Ui
