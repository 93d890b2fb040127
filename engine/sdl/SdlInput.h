#pragma once
// Turns SDL events into the current world's input and application notifications: mouse and touch into
// pointer presses in screen pixels (origin bottom-left), Escape and the Android back key into the back
// key, F11 and Alt+Enter into full screen and back, typing into the focused input field, focus loss and
// minimising into a pause, the window's close into a close request and the system's quit into a quit.

#include "engine/support/Math.h"

#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace Quillmere::Engine {
class InputField;
}

namespace Quillmere::Engine::Sdl {

class SdlInput {
public:
    SdlInput(SDL_Window* window, SDL_Renderer* renderer);

    // True when the event was one of those above.
    bool ProcessEvent(const SDL_Event& event);
    // Keeps the platform's text input (the on-screen keyboard on a phone) on while a field has focus.
    void SyncTextInput(const InputField* focused);
    // A point in window coordinates, in the world's screen pixels.
    Vec2 WindowToScreen(float x, float y) const;
    bool OnScreen(float x, float y) const;
    bool Paused() const { return paused; }

private:
    void ToggleFullscreen();
    void SetPaused(bool value);
    void Press(Vec2 windowPoint);
    void Move(Vec2 windowPoint);
    void Release(Vec2 windowPoint);

    SDL_Window* window;
    SDL_Renderer* renderer;
    bool pointerDown = false;
    bool fingerDown = false;
    std::int64_t finger = 0;
    bool paused = false;
    bool textInput = false;
};

} // namespace Quillmere::Engine::Sdl
