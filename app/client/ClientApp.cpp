#include "app/client/ClientApp.h"

#include "app/client/ClientSetup.h"
#include "app/client/ClientWindow.h"
#include "app/client/SessionScript.h"
#include "app/client/SessionTape.h"
#include "client/replay/RecordingDeviceInfo.h"
#include "client/replay/RecordingHttpClient.h"
#include "client/replay/RecordingPinger.h"
#include "client/replay/SessionRecorder.h"
#include "client/replay/match/MatchKeeper.h"
#include "client/account/google/WindowSignInPrompt.h"
#include "client/common/ScreenId.h"
#include "client/services/localization/LocalizationManager.h"
#include "client/services/localization/TextResources.h"
#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/support/Log.h"
#include "engine/support/Preferences.h"
#include "engine/support/Random.h"
#include "engine/scene/ScreenManager.h"
#include "engine/scene/Screens.h"
#include "engine/scene/World.h"
#include "engine/sdl/SdlPictureDecoder.h"
#include "platform/DispatcherPump.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/PlatformServices.h"
#include "platform/Services.h"
#include "platform/device/DataDirectory.h"
#include "platform/files/AssetDirectory.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

namespace Quillmere::App {

ClientApp::ClientApp(ClientOptions clientOptions) : options(std::move(clientOptions)) {}

int ClientApp::Run() {
    std::unique_ptr<Replay::SessionReplay> replay;
    std::optional<std::filesystem::path> replayDataDir;
    if (options.Replay) {
        ReplayStart start = LoadReplay(options);
        if (!start.Session) {
            std::cerr << "quillmere: " << start.Error << "\n";
            return static_cast<int>(ExitCode::BadUsage);
        }
        replay = std::move(start.Session);
        options = std::move(start.Options);
        // A replay starts from nothing stored, as the recorded session is expected to have; it leaves
        // nothing behind either.
        if (!options.DataDir) {
            std::string pattern = (std::filesystem::temp_directory_path() / "quillmere-replay-XXXXXX").string();
            if (!mkdtemp(pattern.data()))
                return static_cast<int>(ExitCode::Failure);
            replayDataDir = pattern;
            options.DataDir = pattern;
        }
    }
    const int status = RunSession(replay.get());
    if (replayDataDir) {
        std::error_code ignored;
        std::filesystem::remove_all(*replayDataDir, ignored);
    }
    return status;
}

int ClientApp::RunSession(Replay::SessionReplay* replay) {
    Log::EnableTrace(options.Trace);
    if (options.LogFile && !Log::SetFile(*options.LogFile)) {
        std::cerr << "quillmere: cannot write the log file " << *options.LogFile << "\n";
        return static_cast<int>(ExitCode::BadUsage);
    }

    auto dataDir = Platform::DataDirectory::Resolve(options.DataDir ? std::optional<std::filesystem::path>(*options.DataDir)
                                                                    : std::nullopt);
    if (!Platform::DataDirectory::Ensure(dataDir))
        return static_cast<int>(ExitCode::Failure);

    // Sprites, sounds and texts come from beside the installed program, or from the source tree of a build.
    const std::filesystem::path assets = Platform::AssetDirectory::Resolve(QUILLMERE_ASSETS_DIR);
    Services::TextResources::SetRoot(assets.string());
    Log::Debug("Assets from " + assets.string());

    // A replay's frames last what the recording says, not what the machine takes.
    Engine::World world(replay ? Engine::World::ClockMode::Virtual : Engine::World::ClockMode::Real);
    std::uint64_t seed = 0;
    if (replay)
        Engine::Random::InitState(seed = replay->Seed());
    else if (options.Record)
        Engine::Random::InitState(seed = FreshSeed());
    ClientWindow window(world);
    // Opened first: the window opens where the preferences say it was.
    Engine::Preferences::OpenShared(dataDir);
    if (!options.Headless && !window.Open(options, assets)) {
        Engine::Preferences::CloseShared();
        return static_cast<int>(ExitCode::Failure);
    }
    if (options.Language &&
        !Engine::Preferences::Shared().SetString(Services::LocalizationManager::LanguagePreferenceKey, *options.Language))
        Log::Warning("The language " + *options.Language + " could not be stored; the stored one stays");

    Platform::PlatformSettings platformSettings;
    platformSettings.Headless = options.Headless;
    platformSettings.Device.DataDirectory = dataDir;
    platformSettings.Device.DeviceIdentifier = options.DeviceId;
    Platform::MainThreadDispatcher dispatcher;
    // Pictures are decoded by the engine's backend, in a window or headless alike.
    Engine::Sdl::SdlPictureDecoder pictureDecoder;
    // In the window the Google sign-in asks for the address in a popup of its own; headless runs keep the
    // platform's configured answer.
    Account::WindowSignInPrompt signInPrompt(world);
    Platform::PlatformServices platform(platformSettings, dispatcher, pictureDecoder, nullptr,
                                        options.Headless ? nullptr : &signInPrompt);
    // The recorder and the replay put their HTTP client and pinger in place before the services are handed out.
    std::unique_ptr<Replay::SessionRecorder> recorder;
    if (replay) {
        replay->Install(world, platform);
        world.AddSystem(replay, Replay::SessionReplay::Order);
    } else if (options.Record) {
        recorder = std::make_unique<Replay::SessionRecorder>(world);
        platform.ReplaceHttp(std::make_unique<Replay::RecordingHttpClient>(platform.ReplaceHttp(nullptr)));
        auto pinger = std::make_unique<Replay::RecordingPinger>(platform.ReplacePinger(nullptr));
        recorder->WatchPings(pinger.get());
        platform.ReplacePinger(std::move(pinger));
        auto device = std::make_unique<Replay::RecordingDeviceInfo>(platform.ReplaceDevice(nullptr));
        const Replay::SessionRecorder::Start start{
            JoinArguments(options.Arguments), seed, device->UniqueIdentifier(), options.RecordPrivate};
        if (!recorder->Open(*options.Record, start)) {
            std::cerr << "quillmere: cannot write the recording " << *options.Record << "\n";
            Engine::Preferences::CloseShared();
            return static_cast<int>(ExitCode::BadUsage);
        }
        device->RecordFacts(*recorder);
        platform.ReplaceDevice(std::move(device));
        world.AddSystem(recorder.get(), Replay::SessionRecorder::Order);
    }
    Platform::Services::Use(platform, dispatcher);
    Platform::DispatcherPump* pump =
        world.AdoptSystem(std::make_unique<Platform::DispatcherPump>(dispatcher), Platform::DispatcherPump::Order);


    SetUpClient(options, world);
    // The last matches are kept under the data directory for the player to watch again.
    Replay::MatchKeeper matchKeeper(Replay::MatchStore::In(dataDir));
    matchKeeper.Install();
    int exitSubscription = 0;
    if (options.ExitOnScreen)
        exitSubscription = Engine::Screens::OnScreenLoaded().Subscribe([this](const std::string& name) {
            if (ScreenIdFromName(name) == options.ExitOnScreen)
                Engine::Application::Quit(static_cast<int>(ExitCode::Done));
        });

    SessionScript script(options, world, window);
    // In the window the loading screen is built before the renderer is made, so that its pictures are
    // drawn while the renderer is being made instead of in the first frame. A replay builds it in its
    // first frame, as the session was recorded.
    bool windowStarted = true;
    if (!options.Headless) {
        if (!replay)
            world.GetScreens().ApplyPending();
        windowStarted = window.Start();
    }
    const auto started = std::chrono::steady_clock::now();
    bool timedOut = false;
    int replayStatus = 0;
    if (!windowStarted) {
        // Nothing runs without a renderer; the teardown below still closes what was set up.
        Engine::Application::Quit(static_cast<int>(ExitCode::Failure));
    } else if (replay) {
        // Headless as fast as frames run; in the window at the asked speed.
        std::int64_t deltaNs = 0, playedNs = 0;
        while (!Engine::Application::QuitRequested() && replay->NextFrame(deltaNs)) {
            if (!world.StepNanoseconds(deltaNs) && !Engine::Application::QuitRequested())
                replay->FrameRefused();
            platform.Update(world.GetClock().DeltaTime());
            if (!options.Headless) {
                playedNs += deltaNs;
                std::this_thread::sleep_until(started + std::chrono::nanoseconds(static_cast<std::int64_t>(
                                                            static_cast<double>(playedNs) / options.ReplaySpeed)));
            }
        }
        replayStatus = replay->Finish(Engine::Application::ExitCode(), Engine::Application::QuitRequested());
    } else {
        bool backKeyPressed = false;
        enum class Background { Before, Away, Back } background = Background::Before;
        world.RunRealTime(0, [&] {
            if (Engine::Application::IsPaused() && !Engine::Application::RunInBackground()) {
                window.PumpWhileStopped();
                // A stopped world runs no frame, but what other threads finish still reaches the main thread.
                pump->Update(0);
            }
            platform.Update(world.GetClock().DeltaTime());
            // Scripted presses drive headless runs (bug reports, tests) exactly as they drive the window.
            script.Update();
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
            if (options.BackKeyAtSeconds && !backKeyPressed && elapsed.count() >= *options.BackKeyAtSeconds) {
                // Queued as the window's Escape would be: the next frame handles it.
                Engine::Input::PressBack();
                backKeyPressed = true;
            }
            if (options.PauseAtSeconds && background != Background::Back) {
                if (background == Background::Before && elapsed.count() >= *options.PauseAtSeconds) {
                    Engine::Application::NotifyPause(true);
                    background = Background::Away;
                } else if (background == Background::Away &&
                           elapsed.count() >= *options.PauseAtSeconds + options.PauseForSeconds) {
                    Engine::Application::NotifyPause(false);
                    background = Background::Back;
                }
            }
            if (options.ExitAfterSeconds) {
                if (elapsed.count() >= *options.ExitAfterSeconds) {
                    timedOut = true;
                    return false;
                }
            }
            return true;
        });
    }

    if (timedOut) {
        Log::Error("Exiting: not finished after " + fmt::format("{}", *options.ExitAfterSeconds) + " seconds");
        // A time-out ends the run as a quit does, so the teardown below sends nothing either.
        Engine::Application::Quit(static_cast<int>(ExitCode::TimedOut));
    }
    const int status = !windowStarted ? static_cast<int>(ExitCode::Failure)
                       : replay      ? replayStatus
                       : timedOut ? static_cast<int>(ExitCode::TimedOut)
                                  : Engine::Application::ExitCode();
    // The recording ends where the session's own inputs end; what the teardown does follows from them.
    if (recorder)
        recorder->Finish(status);
    if (exitSubscription)
        Engine::Screens::OnScreenLoaded().Unsubscribe(exitSubscription);
    if (!options.Headless)
        window.SavePlacement();
    // The components go first, while everything they may still touch on their way out is open: the
    // preferences (a focused field ends its edit by comparing with the stored name), the platform's services
    // and the connection. Once quitting is chosen the server manager sends nothing more.
    world.TearDown();
    Platform::Services::Reset();
    Engine::Preferences::CloseShared();
    if (replay)
        world.RemoveSystem(replay);
    if (recorder)
        world.RemoveSystem(recorder.get());
    return status;
}

} // namespace Quillmere::App
