/*
 * Carries the parsed options into the client's process-wide state and asks for the first screen.
 * The settings are installed first, then the objects under the world's persistent root are built,
 * which outlive a change of screen, and last the screens are registered and Loading is requested.
 * MakeClientSettings starts from default settings and overwrites only what the command line names.
 */
#include "app/client/ClientSetup.h"

#include "app/client/LoadingAutoplay.h"
#include "app/client/MatchAutoplay.h"
#include "app/client/MenuAutoplay.h"

#include "client/account/auth/AccountSettings.h"
#include "client/account/connection/ClientSettings.h"
#include "client/account/connection/ServerManager.h"
#include "client/account/time/ServerTimeManager.h"
#include "client/common/ScreenId.h"
#include "client/screens/game/GameScreenLayout.h"
#include "client/services/images/ProjectExtensions.h"
#include "client/screens/PersistentRootLayout.h"
#include "client/screens/loading/LoadingScreenLayout.h"
#include "client/screens/mainmenu/MainMenuLayout.h"
#include "engine/scene/World.h"

namespace Quillmere::App {

Account::ClientSettings MakeClientSettings(const ClientOptions& options) {
    Account::ClientSettings settings;
    settings.Market = options.Market;
    if (!options.ServerLists.empty())
        settings.HostServerLinks = options.ServerLists;
    if (options.FallbackServer) {
        settings.FallbackServerIP = options.FallbackServer->Host;
        settings.FallbackServerPort = options.FallbackServer->Port;
    }
    if (options.Local)
        settings.ConnectToLocalServer = true;
    // Uses the same switch as --local but replaces the address as well; with --local alone the
    // address already in the settings stays.
    if (options.Server) {
        settings.ConnectToLocalServer = true;
        settings.LocalServerIP = options.Server->Host;
        settings.LocalServerPort = options.Server->Port;
    }
    settings.AutoConnect = !options.ManualConnect;
    if (options.GeoIpUrl)
        settings.GeoIpUrl = *options.GeoIpUrl;
    if (options.PingTargets)
        settings.PingTargets = *options.PingTargets;
    return settings;
}

void SetUpClient(const ClientOptions& options, Engine::World& world) {
    Account::ClientSettings::Use(MakeClientSettings(options));
    Account::AccountSettings::Use(Account::AccountSettings{});
    Account::ServerTimeManager::InstallDateTimeHook();

    // The process-wide singletons; the server manager comes with the loading screen.
    Screens::PersistentRootLayout::Build(world, options.Market);
    // The match limit goes to the match bot alone; the other two only carry the run through their
    // screens.
    if (options.Autoplay) {
        world.PersistentRoot().CreateChild("LoadingAutoplay")->AddComponent<LoadingAutoplay>();
        world.PersistentRoot().CreateChild("MenuAutoplay")->AddComponent<MenuAutoplay>();
        world.PersistentRoot().CreateChild("MatchAutoplay")->AddComponent<MatchAutoplay>(options.Matches);
    }

    // Picture addresses name the game server; the content host of the server list replaces them.
    Services::ProjectExtensions::SetCdnSource([]() -> std::optional<std::string> {
        // Looked up on each call and not captured, because the manager does not exist yet at this
        // point. Until it does, the answer is no host.
        auto* manager = Account::ServerManager::Instance();
        return manager ? manager->GetCDN() : std::nullopt;
    });

    // Registration comes before the request, so that Loading is known by the time it is built.
    Screens::LoadingScreenLayout::Register();
    Screens::MainMenuLayout::Register();
    Screens::GameScreenLayout::Register();
    LoadScreen(ScreenId::Loading);
}

} // namespace Quillmere::App
