#pragma once
// The world the connection tests run in: a virtual clock, the platform fakes (HTTP, ping, device facts)
// drained once per frame, a recording loading flow, the screen's dialog, a small localisation table, and a
// capture of the log. Network waits step frames of a tiny delta so that virtual time barely moves while the
// loopback sockets do their work.

#include "client/account/connection/ClientSettings.h"
#include "client/account/connection/InternetConnectionManager.h"
#include "client/account/connection/LoadingFlow.h"
#include "client/account/connection/LocationChecker.h"
#include "client/account/connection/ServerManager.h"
#include "client/services/localization/LocalizationManager.h"
#include "client/services/popups/DialogPopupManager.h"
#include "client/ui/DialogPopupLayout.h"
#include "client/transport/ServerProxy.h"
#include "client/transport/request/ServerConnection.h"
#include "engine/scene/Application.h"
#include "engine/support/Preferences.h"
#include "engine/testing/HeadlessWorld.h"
#include "platform/DispatcherPump.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/Services.h"
#include "platform/device/FakeDeviceInfo.h"
#include "platform/http/FakeHttpClient.h"
#include "platform/net/FakePinger.h"
#include "tests/client/ProcessState.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Quillmere::Account::Testing {

inline constexpr const char* TestTable =
    "\"key\",\"english\",\"farsi\"\n"
    "\"maintenance_message\",\"Servers are resting\",\"FA servers are resting\"\n"
    "\"dialog_popup_connection_error\",\"Could not reconnect\",\"FA could not reconnect\"\n"
    "\"dialog_popup_server_error\",\"Server error\",\"FA server error\"\n";

struct Status {
    std::string Title;
    float Percent = 0;
    friend bool operator==(const Status&, const Status&) = default;
};

class RecordingLoadingFlow final : public LoadingFlow {
public:
    void UpdateStatus(const std::string& title, float progressPercent) override {
        Statuses.push_back({title, progressPercent});
    }
    void ShowMaintenanceMessage(const std::string& message) override { Maintenance.push_back(message); }
    void StartAuthenticationProcess() override { ++AuthenticationStarts; }

    std::vector<Status> Statuses;
    std::vector<std::string> Maintenance;
    int AuthenticationStarts = 0;
};

class ConnectionFixture : public ::testing::Test {
protected:
    static constexpr float FrameDelta = 0.1f;
    static constexpr float NetworkFrameDelta = 0.0001f;

    static ClientSettings TestSettings() {
        ClientSettings settings;
        settings.HostServerLinks = {"http://one.test.invalid/wordpress/AppServer/Quillmere/index.php",
            "http://two.test.invalid/AppServer/Quillmere/index.php",
            "http://three.test.invalid/AppServer/Quillmere/index.php"};
        settings.PingTargets = {"127.0.0.1"};
        settings.PingTimeoutMilliseconds = 1000;
        return settings;
    }

    void SetUp() override {
        Platform::Services::Reset();
        Platform::Services& services = Platform::Services::Current();
        services.Dispatcher = &dispatcher;
        services.Http = &http;
        services.Ping = &pinger;
        services.Device = &device;
        // The internet check that the server manager starts passes unless a test says otherwise.
        pinger.SetResult("127.0.0.1", 5);
        device.Identifier = "device-42";
        device.Version = "1.2.3";

        Engine::Preferences::Shared().DeleteAll();
        ClientSettings::Use(TestSettings());
        LoadingFlow::Install(&flow);
        savedActiveScreenName = Networking::ServerProxy::ActiveScreenName;
        Networking::ServerProxy::ActiveScreenName = [this] { return screen; };
        Olvenar::ClientSDK::ServerConnection::ClearUnfinishedRequests();

        Services::LocalizationManager::UseTableTextForTests(TestTable);
        world->AdoptSystem(std::make_unique<Platform::DispatcherPump>(dispatcher), Platform::DispatcherPump::Order);
        localization = world->PersistentRoot().CreateChild("Localization")->AddComponent<Services::LocalizationManager>();
        localization->SetLanguage(Services::LocalizedLanguage::English);
        dialog = Ui::DialogPopupLayout::Build(&world.Root());
    }

    void TearDown() override {
        // The log tells what the flow did; shown only when a test failed.
        if (HasFailure())
            for (const std::string& line : log.Lines())
                std::printf("  log: %s\n", line.c_str());
        LoadingFlow::Uninstall(&flow);
        Olvenar::ClientSDK::ServerConnection::ClearUnfinishedRequests();
        // Later tests in the same process (a whole client run, for one) need the engine's own answer back.
        Networking::ServerProxy::ActiveScreenName = std::move(savedActiveScreenName);
    }

    // Changes the settings the next manager is built with.
    void Configure(const std::function<void(ClientSettings&)>& change) {
        ClientSettings settings = ClientSettings::Current();
        change(settings);
        ClientSettings::Use(std::move(settings));
    }

    ServerManager* BuildManager() {
        ServerManager* manager = ServerManager::Build(world.GetWorld());
        world.StepFrame(); // Start: probe slots and start-up
        return manager;
    }

    // Steps frames of virtual time (no real waiting).
    void StepSeconds(double seconds) {
        world.SetFrameDelta(FrameDelta);
        world.StepSeconds(seconds);
    }

    // Steps tiny frames while real time passes, until the condition holds or the real limit is reached.
    bool StepUntil(const std::function<bool()>& condition,
        std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        world.SetFrameDelta(NetworkFrameDelta);
        const bool held = TestSupport::StepUntil(world, condition, limit);
        world.SetFrameDelta(FrameDelta);
        return held;
    }

    // Answers the pending server-list request of endpoint `index`.
    bool AnswerEndpoint(std::size_t index, const Platform::HttpResponse& response) {
        const std::vector<std::string>& urls = http.RequestedUrls();
        for (auto url = urls.rbegin(); url != urls.rend(); ++url)
            if (url->rfind(ClientSettings::Current().HostServerLinks[index], 0) == 0 && http.Complete(*url, response))
                return true;
        return false;
    }

    TestSupport::ProcessStateReset processState;
    std::string screen = "Loading";
    std::function<std::string()> savedActiveScreenName;
    TestSupport::LogCapture log;
    Platform::MainThreadDispatcher dispatcher;
    Platform::FakeHttpClient http{dispatcher};
    Platform::FakePinger pinger;
    Platform::FakeDeviceInfo device;
    RecordingLoadingFlow flow;
    // Declared after what its components use, so that it goes first.
    Engine::Testing::HeadlessWorld world{FrameDelta};
    Services::LocalizationManager* localization = nullptr;
    Services::DialogPopupManager* dialog = nullptr;
};

} // namespace Quillmere::Account::Testing
