#include "app/client/ClientApp.h"

#include "app/client/ClientSetup.h"
#include "app/client/ClientWindow.h"
#include "app/client/SessionScript.h"
#include "client/account/google/WindowSignInPrompt.h"
#include "client/common/ScreenId.h"
#include "client/services/localization/LocalizationManager.h"
#include "client/services/localization/TextResources.h"
#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/support/Log.h"
#include "engine/support/Preferences.h"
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
#include <iostream>
#include <memory>

namespace Quillmere::App {

ClientApp::ClientApp(ClientOptions clientOptions) : options(std::move(clientOptions)) {}

int ClientApp::Run() {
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

    Engine::World world(Engine::World::ClockMode::Real);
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
    Platform::Services::Use(platform, dispatcher);
    Platform::DispatcherPump* pump =
        world.AdoptSystem(std::make_unique<Platform::DispatcherPump>(dispatcher), Platform::DispatcherPump::Order);

    SetUpClient(options, world);
    int exitSubscription = 0;
    if (options.ExitOnScreen)
        exitSubscription = Engine::Screens::OnScreenLoaded().Subscribe([this](const std::string& name) {
            if (ScreenIdFromName(name) == options.ExitOnScreen)
                Engine::Application::Quit(static_cast<int>(ExitCode::Done));
        });

    SessionScript script(options, world, window);
    const auto started = std::chrono::steady_clock::now();
    bool timedOut = false;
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

    if (timedOut) {
        Log::Error("Exiting: not finished after " + fmt::format("{}", *options.ExitAfterSeconds) + " seconds");
        // A time-out ends the run as a quit does, so the teardown below sends nothing either.
        Engine::Application::Quit(static_cast<int>(ExitCode::TimedOut));
    }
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
    return timedOut ? static_cast<int>(ExitCode::TimedOut) : Engine::Application::ExitCode();
}

} // namespace Quillmere::App
