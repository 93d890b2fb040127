#include "engine/sdl/SdlBackend.h"

#include "engine/scene/Application.h"
#include "engine/audio/AudioHeadlessBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/FrameSystem.h"
#include "engine/scene/Screens.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/ShowAhead.h"
#include "engine/support/Log.h"
#include "engine/scene/World.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/FribidiLibrary.h"
#include "engine/sdl/LeakCheck.h"
#include "engine/sdl/DeferredSdlAudio.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SpriteCache.h"
#include "engine/sdl/SvgRasteriser.h"
#include "engine/sdl/TextRenderer.h"
#include "engine/sdl/TextureAtlas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <future>
#include <iterator>
#include <string>

namespace Quillmere::Engine::Sdl {

const char* SdlBackendErrorName(SdlBackendError error) {
    switch (error) {
    case SdlBackendError::AlreadyRunning: return "AlreadyRunning";
    case SdlBackendError::VideoUnavailable: return "VideoUnavailable";
    case SdlBackendError::WindowFailed: return "WindowFailed";
    case SdlBackendError::RendererFailed: return "RendererFailed";
    }
    // Reached only by a value outside the enumeration.
    return "VideoUnavailable";
}

// Lets the world's frame order drive BeginFrame. The time step is ignored, since BeginFrame reads
// the clock itself.
class SdlBackend::EventPass : public FrameSystem {
public:
    explicit EventPass(SdlBackend& owner) : owner(owner) {}
    void Update(float) override { owner.BeginFrame(); }

private:
    SdlBackend& owner;
};

// The counterpart for drawing, registered at FrameOrder::Render.
class SdlBackend::RenderPass : public FrameSystem {
public:
    explicit RenderPass(SdlBackend& owner) : owner(owner) {}
    void Update(float) override { owner.Render(); }

private:
    SdlBackend& owner;
};

SdlBackend::SdlBackend(World& ownerWorld) : world(ownerWorld) {}

SdlBackend::~SdlBackend() { Shutdown(); }

SdlInitResult SdlBackend::Init(const SdlBackendSettings& settings) {
    if (auto opened = OpenWindow(settings); !opened)
        return opened;
    return StartRenderer();
}

SdlInitResult SdlBackend::OpenWindow(const SdlBackendSettings& settings) {
    if (window)
        return {SdlBackendError::AlreadyRunning, "the window is already open"};
    // The Android back key reaches the program as SDL_SCANCODE_AC_BACK instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    LeakCheck::KeepSystemLibrariesLoaded();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return {SdlBackendError::VideoUnavailable, SDL_GetError()};
    videoStarted = true;
    IMG_Init(IMG_INIT_PNG);

    // Closing the window is the player's request, which a running match asks about (a window event);
    // SDL_QUIT is left to the system's own requests.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");

    Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.Hidden)
        windowFlags |= SDL_WINDOW_HIDDEN;
    WindowPlacement opening{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(settings.WindowWidth, 1),
                            std::max(settings.WindowHeight, 1), false};
    if (settings.Placement)
        if (auto fitted = FitToDisplays(*settings.Placement))
            opening = *fitted;
    window = SDL_CreateWindow(settings.Title.c_str(), opening.X, opening.Y, opening.Width, opening.Height, windowFlags);
    if (!window) {
        SdlInitResult failed{SdlBackendError::WindowFailed, SDL_GetError()};
        Shutdown();
        return failed;
    }
    windowed = WindowedPlacementOf(window);
    if (opening.Fullscreen && SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning(std::string("window: cannot open full screen: ") + SDL_GetError());
    // The icon is drawn beside the renderer's creation and set once the renderer is there.
    if (!settings.IconFile.empty())
        iconRaster = std::async(std::launch::async, [file = settings.IconFile] { return RasteriseIcon(file); });

    // Everything that draws but the renderer itself, so that the first frame's pictures can be asked for
    // before the renderer is made (StartRenderer).
    // SDL_ttf and FriBidi, with the libraries they bring, load beside the renderer's creation too; no text is
    // drawn before StartRenderer has waited for them.
    fonts = std::make_unique<FontLibrary>(settings.FontDirectory, false);
    fontsStarted = std::async(std::launch::async, [library = fonts.get()] {
        library->Start();
        (void)FribidiLibrary::Get();
    });
    atlas = std::make_unique<TextureAtlas>(nullptr);
    sprites = std::make_unique<SpriteCache>(*atlas, settings.AssetsDirectory / "sprites");
    text = std::make_unique<TextRenderer>(*atlas, *fonts);
    scene = std::make_unique<SdlRenderer>(*atlas, *sprites, *text);
    scene->SetClearColor(settings.ClearColor);
    pending = settings;
    return {};
}

SdlInitResult SdlBackend::StartRenderer() {
    if (!window)
        return {SdlBackendError::WindowFailed, "no window is open"};
    if (renderer)
        return {SdlBackendError::AlreadyRunning, "the renderer is already made"};
    const SdlBackendSettings& settings = pending;
    // The pictures the world shows first are rasterised in the background while the renderer is made,
    // which takes a software GL driver tens of milliseconds.
    int pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSizeInPixels(window, &pixelWidth, &pixelHeight);
    if (pixelWidth > 0 && pixelHeight > 0)
        scene->PrepareShown(world, pixelWidth, pixelHeight);
    // Without a driver named here, SDL_RENDER_DRIVER in the environment (or SDL's own choice) decides.
    if (settings.RenderDriver.empty())
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    else
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, settings.RenderDriver.c_str());
    Uint32 rendererFlags = settings.RenderDriver == "software" ? static_cast<Uint32>(SDL_RENDERER_SOFTWARE) : 0u;
    if (settings.VSync)
        rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    renderer = SDL_CreateRenderer(window, -1, rendererFlags);
    if (!renderer && settings.RenderDriver.empty()) {
        Log::Warning(std::string("window: no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        SdlInitResult failed{SdlBackendError::RendererFailed, SDL_GetError()};
        Shutdown();
        return failed;
    }
    atlas->SetRenderer(renderer);
    SetIcon();

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    Log::Debug("window: " + std::to_string(settings.WindowWidth) + "x" + std::to_string(settings.WindowHeight) +
               ", renderer " + (info.name ? info.name : "unknown"));

    // The first frame shows what was asked for above, drawn once rather than again on the spot.
    sprites->WaitForBackgroundRasters();
    fontsStarted.wait();
    if (!fonts->Available())
        Log::Error("fonts: Noto Sans and Noto Sans Arabic are missing under " + settings.FontDirectory.string() +
                   " (Debian package fonts-noto-core); labels stay empty");
    input = std::make_unique<SdlInput>(window, renderer);
    eventPass = std::make_unique<EventPass>(*this);
    renderPass = std::make_unique<RenderPass>(*this);
    world.AddSystem(eventPass.get(), FrameOrder::Backend);
    world.AddSystem(renderPass.get(), FrameOrder::Render);
    if (settings.Audio)
        StartAudio(settings);
    return {};
}

void SdlBackend::StartAudio(const SdlBackendSettings& settings) {
    // Opening the device (and SDL's shutdown of its audio after a failed open, about 100 ms) runs on a
    // thread of its own, so that the first frame never waits for it.
    auto output = std::make_unique<DeferredSdlAudio>(settings.AssetsDirectory / "sounds");
    // The pointer is taken before the move hands ownership to the audio system; afterwards it
    // serves for polling and to recognise this backend in StopAudio.
    audio = output.get();
    AudioSystem::Shared().SetBackend(std::move(output));
}

SdlAudioBackend* SdlBackend::Audio() const { return audio ? audio->Output() : nullptr; }

void SdlBackend::StopAudio() {
    if (!audio)
        return;
    AudioSystem& system = AudioSystem::Shared();
    // Swaps in the headless backend only if ours is still installed, so one set by someone else
    // since then is left in place.
    if (&system.Backend() == audio)
        system.SetBackend(std::make_unique<AudioHeadlessBackend>());
    audio = nullptr;
}

void SdlBackend::LogFrameTimes() {
    if (frameMilliseconds.empty())
        return;
    std::vector<double> sorted = frameMilliseconds;
    std::sort(sorted.begin(), sorted.end());
    // Picks the sample at share times count, rounded down: with ten samples p50 reads index 5 and
    // p99 index 9, the slowest. The cap keeps the index inside the list.
    auto at = [&sorted](double share) {
        return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(share * static_cast<double>(sorted.size())))];
    };
    char line[220];
    // A long screen name cuts the line short instead of running past the buffer.
    std::snprintf(line, sizeof line,
                  "window: frame work on %s: %zu frames, p50 %.2f ms, p99 %.2f ms, max %.2f ms; %llu sprite textures made",
                  frameScreen.empty() ? "(none)" : frameScreen.c_str(), sorted.size(), at(0.5), at(0.99), sorted.back(),
                  static_cast<unsigned long long>(sprites ? sprites->MadeCount() : 0));
    Log::Debug(line);
    frameMilliseconds.clear();
}

namespace {

// Processor time the calling thread has used, in milliseconds.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

} // namespace

void SdlBackend::CountSessionFrame(double milliseconds, double workMilliseconds) {
    constexpr double FrameBudgetMilliseconds = 1000.0 / 60.0;
    if (session.Count++ == 0)
        return;
    if (milliseconds > FrameBudgetMilliseconds)
        ++session.OverBudget;
    if (milliseconds > session.Longest) {
        session.Longest = milliseconds;
        session.LongestScreen = frameScreen;
    }
    if (workMilliseconds > session.LongestWork) {
        session.LongestWork = workMilliseconds;
        session.LongestWorkScreen = frameScreen;
    }
}

void SdlBackend::LogSessionFrames() {
    if (session.Count < 2)
        return;
    char line[260];
    std::snprintf(line, sizeof line,
                  "window: session of %zu frames: longest after the first %.2f ms on %s, %zu over 16.7 ms; "
                  "in the main thread's processor time %.2f ms on %s",
                  session.Count, session.Longest, session.LongestScreen.empty() ? "(none)" : session.LongestScreen.c_str(),
                  session.OverBudget, session.LongestWork,
                  session.LongestWorkScreen.empty() ? "(none)" : session.LongestWorkScreen.c_str());
    Log::Debug(line);
}

void SdlBackend::Shutdown() {
    LogFrameTimes();
    LogSessionFrames();
    session = {};
    if (eventPass)
        world.RemoveSystem(eventPass.get());
    if (renderPass)
        world.RemoveSystem(renderPass.get());
    eventPass.reset();
    renderPass.reset();
    StopAudio();
    input.reset();
    // Textures go before the renderer that made them.
    scene.reset();
    text.reset();
    sprites.reset();
    atlas.reset();
    if (fontsStarted.valid())
        fontsStarted.wait();
    fonts.reset();
    // An icon still being drawn (the renderer was never made) is waited for and dropped.
    if (iconRaster.valid())
        SDL_FreeSurface(iconRaster.get());
    if (renderer)
        SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    if (window)
        SDL_DestroyWindow(window);
    window = nullptr;
    if (videoStarted) {
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoStarted = false;
    }
}

void SdlBackend::BeginFrame() {
    if (!window)
        return;
    frameStart = std::chrono::steady_clock::now();
    frameWorkStart = ThreadMilliseconds();
    frameStarted = true;
    if (audio)
        audio->Poll();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        ProcessEvent(event);
    input->SyncTextInput(InputSystem::Of(world).Focused());
}

void SdlBackend::ProcessEvent(const SDL_Event& event) {
    if (input)
        input->ProcessEvent(event);
    // The windowed placement is what is kept between runs, so full screen does not overwrite it.
    if (event.type == SDL_WINDOWEVENT && window && event.window.windowID == SDL_GetWindowID(window) &&
        (event.window.event == SDL_WINDOWEVENT_MOVED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) &&
        (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) == 0)
        windowed = WindowedPlacementOf(window);
}

WindowPlacement SdlBackend::Placement() const {
    WindowPlacement placement = windowed;
    if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0 &&
        (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) == 0)
        placement = WindowedPlacementOf(window);
    placement.Fullscreen = window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    return placement;
}

SDL_Surface* SdlBackend::RasteriseIcon(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> document((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return document.empty() ? nullptr : SvgRasteriser::Rasterise(document, 256, 256);
}

void SdlBackend::SetIcon() {
    if (!iconRaster.valid())
        return;
    SDL_Surface* icon = iconRaster.get();
    if (!icon) {
        Log::Warning("window: cannot draw the icon " + pending.IconFile.string());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Keeps events moving while the application is paused and not running in the background. Each
// BeginFrame restarts the frame's clock, so the time between pumps is not counted as frame work.
void SdlBackend::PumpWhileStopped() {
    if (window && Application::IsPaused() && !Application::RunInBackground())
        BeginFrame();
}

void SdlBackend::Render() {
    if (!window)
        return;
    const bool screenshotDue = !screenshotFile.empty() && world.GetClock().UnscaledTime() >= screenshotAt;
    scene->RecordLabels(screenshotDue);
    const bool shown = DrawOrHold();
    if (shown) {
        // The back buffer is only defined until it is presented, so the screenshot is read before that.
        if (screenshotDue)
            TakeScreenshot();
        SDL_RenderPresent(renderer);
    }
    sprites->EndFrame();
    text->EndFrame();
    fonts->EndFrame();
    // Every picture the screen may show later (its hidden popups and windows) is made ready behind the one
    // it shows now, and kept while the screen lives; not in the process's first frame, which it would delay.
    if (prepareWanted && shown && firstFrameLogged) {
        prepareWanted = false;
        scene->Prepare(world);
    }
    if (shown && !firstFrameLogged) {
        firstFrameLogged = true;
        // Wall-clock time, so that a script can measure from the moment it started the program.
        const auto epoch = std::chrono::system_clock::now().time_since_epoch();
        Log::Debug("window: first frame drawn at epoch ms " +
                   std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(epoch).count()));
    }
    if (frameStarted) {
        const std::string& screen = Screens::ActiveName();
        if (screen != frameScreen) {
            LogFrameTimes();
            frameScreen = screen;
        }
        const double milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
        frameMilliseconds.push_back(milliseconds);
        CountSessionFrame(milliseconds, ThreadMilliseconds() - frameWorkStart);
        frameStarted = false;
    }
}

bool SdlBackend::DrawOrHold() {
    // A new screen is drawn only once the pictures it shows are rasterised: they are made in the background
    // while the window keeps the last picture of the screen left (its transition, or the loading screen),
    // for at most MaxHoldMilliseconds. The process's very first screen has no picture to keep.
    constexpr double MaxHoldMilliseconds = 400;
    const std::string& screen = Screens::ActiveName();
    bool prepare = false;
    if (screen != preparedScreen) {
        preparedScreen = screen;
        holding = firstFrameLogged;
        holdStart = std::chrono::steady_clock::now();
        sprites->Unpin();
        prepare = true;
    }
    if (ShowAhead::Serial() != preparedSerial) {
        preparedSerial = ShowAhead::Serial();
        prepare = true;
    }
    sprites->SetDeferFirstRasters(holding);
    scene->Render(world);
    sprites->SetDeferFirstRasters(false);
    prepareWanted = prepareWanted || prepare;
    if (!holding)
        return true;
    const double held = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - holdStart).count();
    if (sprites->TakeDeferredCount() > 0 && held < MaxHoldMilliseconds)
        return false;
    holding = false;
    if (held >= MaxHoldMilliseconds) {
        // What is still missing is drawn on the spot in this frame.
        scene->Render(world);
    }
    return true;
}

void SdlBackend::RequestScreenshot(std::filesystem::path file) { ScheduleScreenshot(std::move(file), 0); }

void SdlBackend::ScheduleScreenshot(std::filesystem::path file, double atSeconds) {
    // Holds a single request: a later one replaces one still waiting. The time is compared with
    // the world's unscaled clock.
    screenshotFile = std::move(file);
    screenshotAt = atSeconds;
}

void SdlBackend::WriteLabelList(const std::filesystem::path& file) const {
    // One line per label shown: its text box in pixels of the picture, its fill and outline colours (0..255,
    // "-" without an outline), whether something drawn later hides it, then its text.
    std::ofstream out(file);
    const auto channels = [](Color c) {
        const auto channel = [](float v) { return std::to_string(static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255))); };
        return channel(c.r) + "," + channel(c.g) + "," + channel(c.b) + "," + channel(c.a);
    };
    for (const SdlRenderer::DrawnLabel& label : scene->DrawnLabels()) {
        std::string text = label.Text;
        std::replace(text.begin(), text.end(), '\n', ' ');
        out << label.X << '\t' << label.Y << '\t' << label.W << '\t' << label.H << '\t' << channels(label.Fill) << '\t'
            << (label.Outline ? channels(*label.Outline) : std::string("-")) << '\t' << (label.Covered ? "covered" : "shown")
            << '\t' << text << '\n';
    }
    if (!out)
        Log::Warning("screenshot: cannot write " + file.string());
}

void SdlBackend::TakeScreenshot() {
    const std::filesystem::path file = std::move(screenshotFile);
    screenshotFile.clear();
    lastScreenshotError = Screenshot::Save(renderer, file);
    if (lastScreenshotError) {
        Log::Error("screenshot: cannot save " + file.string() + ": " + ScreenshotErrorName(*lastScreenshotError));
        return;
    }
    ++screenshotsTaken;
    WriteLabelList(file.string() + ".labels");
    // What the picture holds, for scripts that check it.
    Log::Debug("screenshot: saved " + file.string() + " (" + std::to_string(scene->LabelCount()) + " labels, " +
               std::to_string(scene->RightToLeftLabelCount()) + " right to left)");
}

} // namespace Quillmere::Engine::Sdl
