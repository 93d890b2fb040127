/*
 * Gives each menu test its own scene and service fakes, and turns the menu's calls to its
 * surroundings into text that a test can compare. SetUp first fixes the clock and puts the advert
 * fakes in the shared services, then builds the scene objects, and last runs one frame before the
 * test body starts. A test then drives the menu with button presses and virtual time. It reads the
 * outcome from the shell's list of calls, the log and the stored preferences.
 */
#pragma once
// The world the menu tests run in: the client's process-wide state as a fresh process has it, a virtual clock
// whose wall clock starts on 1 May 2024 at 14:05:10 with the server's clock equal to the device's, the
// platform fakes (adverts included), the scripted send path, the shipped localisation table in English, the
// screen's dialog, a picture catalogue with named pictures, and a header, tutorial and footer that record
// what the menu asks of them.

#include "client/ui/DialogPopupLayout.h"
#include "tests/client/ProcessState.h"
#include "tests/client/account/auth/AccountTestKit.h"

#include "client/account/startup/IMenuHeader.h"
#include "client/account/time/ServerTimeManager.h"
#include "client/menu/common/MenuShellLinks.h"
#include "client/services/ads/RewardedAdManager.h"
#include "client/services/localization/LocalizationManager.h"
#include "client/services/pictures/ResourcesStaticData.h"
#include "client/services/popups/BackButtonManager.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Screens.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/Button.h"
#include "platform/ads/FakeAdiveryClient.h"
#include "platform/ads/FakeAdmobClient.h"
#include "platform/ads/FakeTapsellClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmere::Menu::Testing {

// One object takes the calls of five interfaces, so they land in a single list and a test can
// check their order across header, tutorial, footer and settings. SetUp only places it in the
// scene; it does not hand it to any view.
class RecordingShell : public Engine::Component,
                       public Account::IMenuHeader,
                       public IHeaderAvatar,
                       public ITutorial,
                       public IMenuFooter,
                       public ISettings {
public:
    // Besides recording, it stores both values as preferences, so code that reads the totals there
    // sees the update. The arguments are totals and replace the old values: 120 and 30 record
    // "header 120 30" and leave Coin at 120.
    void UpdateResourcesInHeader(int finalCoin, int finalTrophy) override {
        calls.push_back("header " + std::to_string(finalCoin) + " " + std::to_string(finalTrophy));
        Engine::Preferences::Shared().SetInt("Coin", finalCoin);
        Engine::Preferences::Shared().SetInt("Trophy", finalTrophy);
    }
    void EnableAvatar() override { calls.push_back("avatar on"); }
    void DisableAvatar() override { calls.push_back("avatar off"); }
    // The flag picks the middle word: true with booster 3 records "tutorial before 3", false
    // records "tutorial help 3".
    void Show(bool isBeforeMatchmaking, std::int32_t selectedBooster) override {
        calls.push_back("tutorial " + std::string(isBeforeMatchmaking ? "before " : "help ") + std::to_string(selectedBooster));
    }
    void OnFooterButtonClick(int pageIndex) override { calls.push_back("footer " + std::to_string(pageIndex)); }
    void Initialize() override { calls.push_back("settings"); }

    std::vector<std::string> calls;
};

// The scene pointers stay null until SetUp has run, so a derived fixture with its own SetUp must
// call this one before it uses them.
class MenuTest : public ::testing::Test {
public:
    static constexpr float FrameDelta = 0.1f;

    void SetUp() override {
        Account::ServerTimeManager::SetTimeDifferenceBetweenServerClient(Engine::Duration{0});
        world.GetClock().UseVirtualNow(Start);
        // The shared services keep plain pointers to this fixture's members, so they are good only
        // while the fixture lives.
        Platform::Services& services = Platform::Services::Current();
        services.Tapsell = &tapsell;
        services.Adivery = &adivery;
        services.Admob = &admob;

        // Stored before the manager is created, so the manager finds English whenever it reads the
        // preference.
        Engine::Preferences::Shared().SetString("Language", "English");
        world->PersistentRoot().CreateChild("LocalizationManager")->AddComponent<Services::LocalizationManager>();
        dialog = Ui::DialogPopupLayout::Build(&world.Root());
        backButtons = world.Root().CreateChild("BackButtonManager")->AddComponent<Services::BackButtonManager>();
        pictures = world.Root().CreateChild("Pictures")->AddComponent<Services::ResourcesStaticData>();
        // Id 3, for example, gets "booster_3" and "booster_locked_3"; ids outside 1 to 8 have no
        // entry.
        for (int id = 1; id <= 8; ++id)
            pictures->boostersSprites.push_back({id, Engine::MakeSprite("booster_" + std::to_string(id)),
                                                 Engine::MakeSprite("booster_locked_" + std::to_string(id))});
        pictures->inactiveBoosterSprite = Engine::MakeSprite("booster_inactive");
        pictures->boosterFrameSprites = {{Models::Rarity::Common, Engine::MakeSprite("frame_common")},
                                         {Models::Rarity::Gold, Engine::MakeSprite("frame_gold")},
                                         {Models::Rarity::Legendary, Engine::MakeSprite("frame_legendary")}};
        pictures->bundleBoosterSprites = {{Models::BundleBoosterType::RandomGold, Engine::MakeSprite("bundle_gold")}};
        shell = world.Root().CreateChild("Shell")->AddComponent<RecordingShell>();
        popups = world.Root().CreateChild("Popups");
        popups->Rect() = Engine::RectTransform::Stretch();
        // The test body begins with one frame already run over the finished scene.
        world.StepFrame();
    }

    // Steps frames of virtual time (wall clock included).
    void StepSeconds(double seconds) { world.StepSeconds(seconds); }

    // How often the dialog was asked to show `key`.
    int DialogShown(const std::string& key) const { return env.Count(Log::Level::Trace, "dialog " + key); }

    // False for a null node, for a node without a Button, and when the button's own Click returns
    // false.
    static bool Press(Engine::Node* node) {
        auto* button = node ? node->GetComponent<Engine::Button>() : nullptr;
        return button && button->Click();
    }

    static constexpr Engine::DateTime Start{2024, 5, 1, 14, 5, 10, 0};

    // Members are built from the top down and destroyed in reverse. The world therefore goes
    // before the advert fakes and the environment, which its components may still use while being
    // torn down, and this reset goes last.
    TestSupport::ProcessStateReset processState;
    Account::Testing::AccountEnvironment env;
    Platform::FakeTapsellClient tapsell;
    Platform::FakeAdiveryClient adivery;
    Platform::FakeAdmobClient admob;
    Engine::Testing::HeadlessWorld world{FrameDelta};
    Services::DialogPopupManager* dialog = nullptr;
    Services::BackButtonManager* backButtons = nullptr;
    Services::ResourcesStaticData* pictures = nullptr;
    RecordingShell* shell = nullptr;
    Engine::Node* popups = nullptr;
};

} // namespace Quillmere::Menu::Testing
