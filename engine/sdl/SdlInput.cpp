#include "engine/sdl/SdlInput.h"

#include "engine/scene/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InputSystem.h"
#include "engine/scene/World.h"
#include "engine/sdl/ScreenMapping.h"
#include "engine/support/Log.h"

#include <SDL.h>

namespace Quillmere::Engine::Sdl {
namespace {

// Null both without a current world and without a focused field; callers drop the keystroke in
// either case.
InputField* FocusedField() {
    World* world = World::Current();
    return world ? InputSystem::Of(*world).Focused() : nullptr;
}

} // namespace

// Brings SDL in line with textInput, which starts false; SyncTextInput compares against that flag
// alone, so the two must agree from the start.
SdlInput::SdlInput(SDL_Window* sdlWindow, SDL_Renderer* sdlRenderer) : window(sdlWindow), renderer(sdlRenderer) {
    // Desktop SDL starts with text input on; it should follow the focused field instead.
    SDL_StopTextInput();
}

Vec2 SdlInput::WindowToScreen(float x, float y) const {
    int windowWidth = 1, windowHeight = 1, outputWidth = 1, outputHeight = 1;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    const World* world = World::Current();
    const ScreenMapping mapping(world ? world->ScreenSize() : Vec2{1080, 1920},
        {static_cast<float>(outputWidth), static_cast<float>(outputHeight)});
    // Window coordinates are points; on a high-density display the output has more pixels than points.
    const float kx = windowWidth > 0 ? static_cast<float>(outputWidth) / static_cast<float>(windowWidth) : 1.0f;
    const float ky = windowHeight > 0 ? static_cast<float>(outputHeight) / static_cast<float>(windowHeight) : 1.0f;
    // For example, a 540-point window with a 1080-pixel output gives kx = 2, so x = 100 becomes
    // output pixel 200 before the mapping.
    return mapping.ToScreen({x * kx, y * ky});
}

bool SdlInput::OnScreen(float x, float y) const {
    const World* world = World::Current();
    // The fallback must equal the one in WindowToScreen, or the point would be tested against
    // another screen than it was mapped to.
    const Vec2 size = world ? world->ScreenSize() : Vec2{1080, 1920};
    const Vec2 p = WindowToScreen(x, y);
    return p.x >= 0 && p.y >= 0 && p.x <= size.x && p.y <= size.y;
}

void SdlInput::Press(Vec2 at) {
    // A press on the bars beside the screen touches nothing.
    if (!OnScreen(at.x, at.y))
        return;
    pointerDown = true;
    Input::PointerDown(WindowToScreen(at.x, at.y));
}

// Forwarded without a bounds check or a press, so the position may lie outside the screen.
void SdlInput::Move(Vec2 at) { Input::PointerMove(WindowToScreen(at.x, at.y)); }

// Not bounds-checked: a press begun on the screen has to end even when it is lifted over the bars.
void SdlInput::Release(Vec2 at) {
    if (!pointerDown)
        return;
    pointerDown = false;
    Input::PointerUp(WindowToScreen(at.x, at.y));
}

bool SdlInput::ProcessEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // Touches arrive as finger events; the mouse copies SDL makes of them are left out.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return false;
        Press({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
        return true;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return false;
        Release({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
        return true;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            return false;
        Move({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The engine has one pointer: the first finger down drives it until it lifts.
        if (event.type == SDL_FINGERDOWN && fingerDown)
            return true;
        if (event.type != SDL_FINGERDOWN && (!fingerDown || event.tfinger.fingerId != finger))
            return true;
        int width = 1, height = 1;
        SDL_GetWindowSize(window, &width, &height);
        const Vec2 at{event.tfinger.x * static_cast<float>(width), event.tfinger.y * static_cast<float>(height)};
        if (event.type == SDL_FINGERDOWN) {
            fingerDown = true;
            finger = event.tfinger.fingerId;
            Press(at);
        } else if (event.type == SDL_FINGERMOTION) {
            Move(at);
        } else {
            fingerDown = false;
            Release(at);
        }
        return true;
    }
    case SDL_KEYDOWN: {
        const SDL_Scancode key = event.key.keysym.scancode;
        const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        // F11 and Alt+Enter are the desktop's full-screen keys; Alt+Enter is not also a submit.
        if ((key == SDL_SCANCODE_F11 || (alt && key == SDL_SCANCODE_RETURN)) && !event.key.repeat) {
            ToggleFullscreen();
            return true;
        }
        if ((key == SDL_SCANCODE_ESCAPE || key == SDL_SCANCODE_AC_BACK) && !event.key.repeat) {
            Input::PressBack();
            return true;
        }
        if ((key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) && !event.key.repeat) {
            Input::PressSubmit();
            return true;
        }
        if (key == SDL_SCANCODE_BACKSPACE) {
            // Applied at once, like typed text, so that the two keep the order they were typed in.
            if (InputField* field = FocusedField())
                field->Backspace();
            return true;
        }
        return false;
    }
    case SDL_TEXTINPUT:
        if (InputField* field = FocusedField())
            field->AppendText(event.text.text);
        return true;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: SetPaused(true); return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: SetPaused(false); return true;
        // The player's close, which a running match asks about first.
        case SDL_WINDOWEVENT_CLOSE: Application::RequestClose(); return true;
        default: return false;
        }
    case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); return true;
    case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); return true;
    // With the last window's close reported as a window event only, this is the system's own request
    // (SIGTERM, the session ending), which is not asked about.
    case SDL_QUIT: Application::Quit(0); return true;
    default: return false;
    }
}

void SdlInput::ToggleFullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning(std::string("window: cannot change full screen: ") + SDL_GetError());
}

// As paused starts false, a focus gain with no earlier loss notifies nobody.
void SdlInput::SetPaused(bool value) {
    // Focus loss and minimising often come together; the game hears of one change, not of each event.
    if (paused == value)
        return;
    paused = value;
    Application::NotifyPause(value);
}

void SdlInput::SyncTextInput(const InputField* focused) {
    const bool wanted = focused != nullptr;
    if (wanted == textInput)
        return;
    textInput = wanted;
    if (wanted)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

} // namespace Quillmere::Engine::Sdl
