/*
 * Opens and drives a loading screen with no real connection behind it. SetUp registers the screens
 * and hooks, OpenLoading stores the market and loads the screen, and ConnectionUp starts
 * authentication, whose request waits in the scripted sender until the test answers it, for
 * instance with MakeAuthenticateResponse. Frames run only through Step, so a test decides how far
 * callbacks and animations get before it reads the node tree through the path helpers.
 */
#pragma once
// A headless world with a "Loading" screen of its own (the loading screen's features without the server
// manager), the platform fakes, the scripted send path and an empty "MainMenu" screen to switch to.

#include "AccountTestKit.h"
#include "tests/client/ProcessState.h"

#include "client/account/auth/AccountSettings.h"
#include "client/account/auth/AuthenticationManager.h"
#include "client/account/auth/LoadingScreen.h"
#include "client/account/auth/LoadingViewLayout.h"
#include "client/account/connection/ClientSettings.h"
#include "client/account/connection/InternetConnectionManager.h"
#include "client/account/connection/LoadingFlow.h"
#include "client/account/connection/LocationChecker.h"
#include "client/account/connection/ManualConnectLayout.h"
#include "client/account/connection/ServerManager.h"
#include "client/account/time/ServerTimeManager.h"
#include "client/ui/DialogPopupLayout.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Screens.h"
#include "engine/ui/TextLabel.h"
#include "engine/testing/HeadlessWorld.h"

namespace Quillmere::Account::Testing {

using Models::AuthenticateResponseResult;
using Models::Market;
using Services::LocalizationManager;
using Services::LocalizedLanguage;

inline const std::string GeoAddress = "http://127.0.0.1:8080/json";

// Only the result varies; the player, configs and messages are filled in even for a refusal or a
// forced update.
inline Models::AuthenticateResponse MakeAuthenticateResponse(AuthenticateResponseResult result) {
    Models::AuthenticateResponse res;
    res.Result = result;
    res.PlayerData = Models::PlayerDataAfterAuthenticate{42, "Rostam", "rostam@example.com", 7, 1500, 320};
    Models::GeneralConfigs configs;
    configs.AdNetworksInOrder = std::vector<Models::AdNetwork>{Models::AdNetwork::Admob, Models::AdNetwork::Tapsell};
    configs.Avatars = std::vector<Models::Avatar>{{1}, {2}, {5}};
    configs.CheckInternetConnection = Models::CheckInternetConnection{3000, std::vector<std::string>{"127.0.0.9"}};
    res.GeneralConfigs = configs;
    // The same moment as the virtual clock is given in SetUp, so server and client start in
    // agreement.
    res.ServerCurrentDateTimeString = "2030,1,1,12,0,0";
    res.VersionCheckMessages = Models::VersionCheckMessages{"force en", "force fa", "recommended en", "recommended fa"};
    return res;
}

// The loading screen's features as the screen composes them, but without the server manager, so that the
// tests drive the connection lifecycle's calls themselves.
inline void BuildLoadingWithoutServerManager(Engine::Node& root) {
    const LoadingViewLayout::Built view = LoadingViewLayout::Build(root);
    ManualConnectLayout::Build(*view.Canvas);
    Engine::Node* managers = root.CreateChild("Managers");
    managers->CreateChild("LocationChecker")->AddComponent<LocationChecker>();
    // The market is read while the screen is being built, so the settings have to be in use before
    // the screen is loaded.
    managers->CreateChild("AuthenticationManager")->AddComponent<AuthenticationManager>(ClientSettings::Current().Market);
    Ui::DialogPopupLayout::Build(&root);
}

class LoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        world->PersistentRoot().CreateChild("LocalizationManager")->AddComponent<LocalizationManager>();
        // The offset is already zero here, but setting it also installs the date conversion that
        // the process reset has just removed.
        ServerTimeManager::SetTimeDifferenceBetweenServerClient(Engine::Duration(0));
        AuthenticationManager::AdNetworksInitialize = [this](const std::vector<Models::AdNetwork>& order) {
            adNetworkOrders.push_back(order);
        };
        world.GetClock().UseVirtualNow(Engine::DateTime{2030, 1, 1, 12, 0, 0});
        Engine::Screens::Register("Loading", BuildLoadingWithoutServerManager);
        Engine::Screens::Register("MainMenu", [](Engine::Node&) {});
    }

    void TearDown() override {
        // The hook captures this fixture, so leaving it set would let a later call reach a
        // destroyed object.
        AuthenticationManager::AdNetworksInitialize = nullptr;
    }

    void OpenLoading(Market market) {
        ClientSettings settings;
        settings.Market = market;
        ClientSettings::Use(settings);
        Engine::Screens::Load("Loading");
        Step();
        screen = LoadingScreen::Instance();
        ASSERT_NE(screen, nullptr);
    }

    // What the connection lifecycle does once the connection is up on the loading screen.
    void ConnectionUp() {
        ASSERT_NE(LoadingFlow::Current(), nullptr);
        LoadingFlow::Current()->StartAuthenticationProcess();
        Step();
    }

    // Draining first lets callbacks queued since the last frame take effect before the world
    // steps.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            env.dispatcher.Drain();
            world.StepFrame();
        }
    }
    // Runs whole frames until the unscaled clock reaches the target, so it can overshoot by part
    // of a frame; zero seconds runs none.
    void StepSeconds(double seconds) {
        const std::int64_t target = world.GetClock().UnscaledNanoseconds() + Engine::Clock::SecondsToNanoseconds(seconds);
        while (world.GetClock().UnscaledNanoseconds() < target)
            Step();
    }

    Engine::Node* Find(const char* path) { return world.GetWorld().ScreenRoot().Find(path); }
    // False for a missing node as well as a hidden one, so a test that expects false should check
    // Find too.
    bool Shown(const char* path) {
        Engine::Node* node = Find(path);
        return node && node->ActiveInHierarchy();
    }
    // The placeholder keeps a missing node or label distinct from a label whose text is empty.
    std::string TextOf(const char* path) {
        Engine::Node* node = Find(path);
        auto* label = node ? node->GetComponent<Engine::TextLabel>() : nullptr;
        return label ? label->Text() : std::string("<no label>");
    }
    bool Click(const char* path) {
        Engine::Node* node = Find(path);
        auto* button = node ? node->GetComponent<Engine::Button>() : nullptr;
        return button && button->Click();
    }
    const Models::AuthenticateRequest* SentAuthenticate(int index = 0) const {
        return env.sender.Request<Models::AuthenticateRequest>(index);
    }

    // Member order matters: the world is destroyed before the environment whose fakes its
    // components use, and the process state is reset last.
    TestSupport::ProcessStateReset processState;
    AccountEnvironment env;
    Engine::Testing::HeadlessWorld world;
    LoadingScreen* screen = nullptr;
    std::vector<std::vector<Models::AdNetwork>> adNetworkOrders;
};

} // namespace Quillmere::Account::Testing
