/*
 * Wraps the SDL backend for the client's frame loop. Opening takes two steps: Open creates the
 * window and sets the picture source, and Start makes the renderer later, so that work can be done
 * in between. Both report through Opened. The backend exists from construction, even in a headless
 * run that never opens it, so most later calls first ask whether it is running.
 */
#include "app/client/ClientWindow.h"

#include "app/client/WindowPlacementStore.h"

#include "client/services/images/RemoteSprites.h"
#include "engine/support/Log.h"
#include "engine/support/Preferences.h"
#include "engine/scene/World.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SpriteCache.h"

namespace Quillmere::App {

ClientWindow::ClientWindow(Engine::World& world) : backend(std::make_unique<Engine::Sdl::SdlBackend>(world)) {}

// Defined here, where SdlBackend is a complete type, as destroying it requires.
ClientWindow::~ClientWindow() = default;

bool ClientWindow::Open(const ClientOptions& options, const std::filesystem::path& assets) {
    Engine::Sdl::SdlBackendSettings settings;
    settings.AssetsDirectory = assets;
    settings.IconFile = assets / "icons" / "quillmere.svg";
    settings.Placement = WindowPlacementStore::Load(Engine::Preferences::Shared());
    if (!Opened(backend->OpenWindow(settings)))
        return false;
    // Pictures downloaded by the image cache are drawn from the cache's decoded pixels.
    backend->Sprites().SetPixelSource([](std::string_view name) {
        // A name the image cache does not hold returns this view unfilled. For a found picture,
        // Rgba points into the picture's own buffer, so the picture travels along as Owner.
        Engine::Sdl::PixelView view;
        if (auto picture = Services::RemoteSprites::Pixels(name)) {
            view.Width = picture->Width;
            view.Height = picture->Height;
            view.Rgba = picture->Rgba.data();
            view.Owner = picture;
        }
        return view;
    });
    // With an anchor the session script schedules it once the anchor has been seen.
    if (options.ScreenshotFile && !options.After)
        backend->ScheduleScreenshot(*options.ScreenshotFile, options.ScreenshotAtSeconds.value_or(0));
    return true;
}

// Call after Open has succeeded; a failure is logged with the same text as a failed opening.
bool ClientWindow::Start() { return Opened(backend->StartRenderer()); }

// The error is read only when the result is false, as a success need not carry one.
bool ClientWindow::Opened(const Engine::Sdl::SdlInitResult& result) {
    if (!result)
        Log::Error(std::string("Cannot open the window: ") + Engine::Sdl::SdlBackendErrorName(*result.Error) + " " +
                   result.Detail);
    return static_cast<bool>(result);
}

void ClientWindow::SavePlacement() {
    // The order matters: without a running window nothing is saved and no warning is logged.
    if (backend->IsRunning() && !WindowPlacementStore::Save(Engine::Preferences::Shared(), backend->Placement()))
        Log::Warning("The window's place could not be stored; it opens centred next time");
}

void ClientWindow::PumpWhileStopped() {
    if (backend->IsRunning())
        backend->PumpWhileStopped();
}

void ClientWindow::ScheduleScreenshot(const std::string& file, double atSeconds) {
    if (backend->IsRunning())
        backend->ScheduleScreenshot(file, atSeconds);
}

int ClientWindow::ScreenshotsTaken() const { return backend->ScreenshotsTaken(); }

// False when the window is not running, without asking the backend for its state.
bool ClientWindow::ScreenshotPending() const { return backend->IsRunning() && backend->ScreenshotPending(); }

} // namespace Quillmere::App
