#pragma once
// The client's window: the SDL backend over the world, showing downloaded pictures from the image cache,
// kept where the player left it between runs, and the screenshot the command line asks for.

#include "app/client/ClientOptions.h"

#include <filesystem>
#include <memory>

namespace Quillmere::Engine {
class World;
namespace Sdl {
class SdlBackend;
struct SdlInitResult;
}
} // namespace Quillmere::Engine

namespace Quillmere::App {

class ClientWindow {
public:
    explicit ClientWindow(Engine::World& world);
    ~ClientWindow();

    // Opens the window where the preferences say it was, with sprites and sounds from `assets`; false (with
    // one error line) when no display can be had.
    bool Open(const ClientOptions& options, const std::filesystem::path& assets);
    // Makes the renderer once the first screen is in the world, whose pictures are drawn meanwhile; false
    // (with one error line) when it cannot be made. Frames run from here on.
    bool Start();
    // Stores where the window is now, for the next run.
    void SavePlacement();
    // Between frames that did not run (paused), so that the window still hears of being restored or closed.
    void PumpWhileStopped();
    // Whether a screenshot asked for on the command line is still to be taken.
    bool ScreenshotPending() const;
    // Saved from the first frame drawn once the world's unscaled time has reached `atSeconds`.
    void ScheduleScreenshot(const std::string& file, double atSeconds);
    int ScreenshotsTaken() const;

private:
    static bool Opened(const Engine::Sdl::SdlInitResult& result);

    std::unique_ptr<Engine::Sdl::SdlBackend> backend;
};

} // namespace Quillmere::App
