#pragma once
// The window front end of a world: an SDL window and renderer, with the seam
//   Init(settings), Shutdown(), BeginFrame(), ProcessEvent(event), Render().
// Init plugs two frame systems into the world: at FrameOrder::Backend BeginFrame reads the window's events
// (before the input pass), at FrameOrder::Render the scene is drawn and presented (after the end-of-frame
// flush). The world's ScreenSize is the logical screen: it is scaled to fit the window, centred.
// The backend must be shut down (or destroyed) before its world.

#include "engine/support/Math.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/WindowPlacement.h"

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace Quillmere::Engine {
class World;
}

namespace Quillmere::Engine::Sdl {

class FontLibrary;
class DeferredSdlAudio;
class SdlAudioBackend;
class SdlInput;
class SdlRenderer;
class SpriteCache;
class TextureAtlas;
class TextRenderer;

struct SdlBackendSettings {
    std::string Title = "Quillmere";
    // Window size in points; the world's screen is scaled into it.
    int WindowWidth = 540;
    int WindowHeight = 960;
    // Where the window was last time; it replaces the size above when it still fits a display.
    std::optional<WindowPlacement> Placement;
    bool Hidden = false;
    // The window's icon, an SVG document; empty (or unreadable) keeps the system's default.
    std::filesystem::path IconFile;
    // Sprites are read from AssetsDirectory/sprites, sounds from AssetsDirectory/sounds.
    std::filesystem::path AssetsDirectory = "assets";
    std::filesystem::path FontDirectory = "/usr/share/fonts/truetype/noto";
    // Sound through SDL_mixer; without it (or without a device) the audio model stays silent.
    bool Audio = true;
    bool VSync = false;
    // An SDL render driver by name ("software" draws the same pixels everywhere); empty picks the best.
    std::string RenderDriver;
    Color ClearColor{0.09f, 0.10f, 0.14f, 1};
};

enum class SdlBackendError { AlreadyRunning, VideoUnavailable, WindowFailed, RendererFailed };
const char* SdlBackendErrorName(SdlBackendError error);

struct SdlInitResult {
    std::optional<SdlBackendError> Error;
    std::string Detail;
    explicit operator bool() const { return !Error; }
};

class SdlBackend {
public:
    explicit SdlBackend(World& world);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // OpenWindow, then StartRenderer.
    SdlInitResult Init(const SdlBackendSettings& settings);
    // Opens the window, with everything that draws but the renderer. No frame runs yet.
    SdlInitResult OpenWindow(const SdlBackendSettings& settings);
    // Makes the renderer, having the pictures the world shows now rasterised meanwhile, and plugs the frame
    // systems into the world. The window is shut when it fails.
    SdlInitResult StartRenderer();
    void Shutdown();
    bool IsRunning() const { return window != nullptr; }

    // Reads every pending window event.
    void BeginFrame();
    void ProcessEvent(const SDL_Event& event);
    // Draws the world, takes a requested screenshot, presents.
    void Render();
    // A world that does not step (paused and not running in the background) runs none of its systems;
    // the frame loop calls this meanwhile so that the window still hears of being restored or closed.
    void PumpWhileStopped();

    // Saved from the next frame drawn; or from the first frame drawn once the world's unscaled time has
    // reached `atSeconds`.
    void RequestScreenshot(std::filesystem::path file);
    void ScheduleScreenshot(std::filesystem::path file, double atSeconds);
    bool ScreenshotPending() const { return !screenshotFile.empty(); }
    // Whether the last screenshot was saved, and why not.
    std::optional<ScreenshotError> LastScreenshotError() const { return lastScreenshotError; }
    int ScreenshotsTaken() const { return screenshotsTaken; }
    // How long each frame's work took (reading events to presenting), for the screen it was spent on; the
    // summary of a screen's frames is logged when the screen changes and at shutdown.
    const std::vector<double>& FrameMilliseconds() const { return frameMilliseconds; }

    // The window's windowed position and size (kept while full screen) and whether it is full screen now.
    WindowPlacement Placement() const;

    SDL_Window* Window() const { return window; }
    SDL_Renderer* Renderer() const { return renderer; }
    SdlRenderer& Scene() { return *scene; }
    SpriteCache& Sprites() { return *sprites; }
    TextRenderer& Text() { return *text; }
    TextureAtlas& Atlas() { return *atlas; }
    SdlInput& Input() { return *input; }
    // The audio output in use, or null when the model stays silent (also while the device still opens).
    SdlAudioBackend* Audio() const;

private:
    class EventPass;
    class RenderPass;

    void StartAudio(const SdlBackendSettings& settings);
    static SDL_Surface* RasteriseIcon(const std::filesystem::path& file);
    void SetIcon();
    void StopAudio();
    void TakeScreenshot();
    // Beside each screenshot, the labels it shows, for scripts that check the text can be read.
    void WriteLabelList(const std::filesystem::path& file) const;

    World& world;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool videoStarted = false;
    // The settings OpenWindow was given, for StartRenderer.
    SdlBackendSettings pending;
    std::future<SDL_Surface*> iconRaster;
    std::future<void> fontsStarted;
    WindowPlacement windowed;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<TextureAtlas> atlas;
    std::unique_ptr<SpriteCache> sprites;
    std::unique_ptr<TextRenderer> text;
    std::unique_ptr<SdlRenderer> scene;
    std::unique_ptr<SdlInput> input;
    std::unique_ptr<EventPass> eventPass;
    std::unique_ptr<RenderPass> renderPass;
    DeferredSdlAudio* audio = nullptr;
    std::filesystem::path screenshotFile;
    double screenshotAt = 0;
    std::optional<ScreenshotError> lastScreenshotError;
    int screenshotsTaken = 0;
    // Draws the frame; false when it is not to be shown because the new screen's pictures are still made.
    bool DrawOrHold();
    std::string preparedScreen;
    std::uint64_t preparedSerial = 0;
    bool holding = false;
    bool prepareWanted = false;
    std::chrono::steady_clock::time_point holdStart;
    void LogFrameTimes();
    std::chrono::steady_clock::time_point frameStart;
    bool frameStarted = false;
    bool firstFrameLogged = false;
    std::string frameScreen;
    std::vector<double> frameMilliseconds;
    // The whole session's longest frame after the very first (which opens fonts and the first textures),
    // and how many frames overran the 60 Hz budget; logged at shutdown.
    // The longest in the main thread's own processor time too: on a loaded machine the wall clock also
    // counts the time other programs had the processor.
    struct SessionFrames {
        std::size_t Count = 0;
        std::size_t OverBudget = 0;
        double Longest = 0;
        std::string LongestScreen;
        double LongestWork = 0;
        std::string LongestWorkScreen;
    } session;
    double frameWorkStart = 0;
    void CountSessionFrame(double milliseconds, double workMilliseconds);
    void LogSessionFrames();
};

} // namespace Quillmere::Engine::Sdl
