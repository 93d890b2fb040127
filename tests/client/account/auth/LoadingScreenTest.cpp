// The loading screen's own view: status line and bar, maintenance text, store pages and its creation.

#include "LoadingFixture.h"

#include "engine/scene/Application.h"

#include <ostream>

namespace Quillmere::Account::Testing {
namespace {

// The manual-connect controls sit on the loading view's canvas.
std::string OnCanvas(const char* path) { return std::string(LoadingViewLayout::CanvasName) + "/" + path; }
// Kept as named strings because the creation test holds their c_str() pointers in a list; a
// temporary's pointer would dangle there.
const std::string IpInputPath = OnCanvas(ManualConnectLayout::IpInputName);
const std::string PortInputPath = OnCanvas(ManualConnectLayout::PortInputName);
const std::string ConnectButtonPath = OnCanvas(ManualConnectLayout::ConnectButtonName);

struct PercentCase {
    float percent;
    const char* text;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside the type; a
// failing case is then listed by its expected text.
void PrintTo(const PercentCase& testCase, std::ostream* out) { *out << testCase.text; }

// Needs no world or loading screen, since PercentText is called without an instance.
class PercentTextTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(PercentTextTest, ShortestDecimalWithPercentSign) {
    EXPECT_EQ(LoadingScreen::PercentText(GetParam().percent), GetParam().text);
}

// Whole numbers must show no decimal point, and 33.3f, which a float holds only as roughly
// 33.299999, must still read "33.3%".
INSTANTIATE_TEST_SUITE_P(Numbers, PercentTextTest, ::testing::Values(
    PercentCase{20, "20%"}, PercentCase{0, "0%"}, PercentCase{100, "100%"}, PercentCase{12.5f, "12.5%"},
    PercentCase{33.3f, "33.3%"}));

TEST_F(LoadingTest, CreationCapsTheFrameRateKeepsTheScreenAwakeAndShowsTheVersion) {
    env.device.Version = "2.3.1";
    // Both settings are first moved away from the expected values, so the checks below can pass
    // only if opening the screen changes them.
    Engine::Application::SetTargetFrameRate(0);
    Engine::Application::SetSleepTimeout(Engine::Application::SystemSetting);
    OpenLoading(Market::CafeBazaar);

    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
    EXPECT_EQ(Engine::Application::SleepTimeout(), Engine::Application::NeverSleep);
    EXPECT_EQ(TextOf(LoadingViewLayout::VersionTextName), "2.3.1");
    EXPECT_EQ(LoadingFlow::Current(), screen);
    // Existence is asserted before visibility because Shown is also false for a misspelt or
    // missing path.
    for (const char* popup : {LoadingViewLayout::MaintenancePopupName, LoadingViewLayout::PolicyPopupName,
                              LoadingViewLayout::UpdatePopupName, IpInputPath.c_str(),
                              PortInputPath.c_str(), ConnectButtonPath.c_str()}) {
        ASSERT_NE(Find(popup), nullptr) << popup;
        EXPECT_FALSE(Shown(popup)) << popup;
    }
}

TEST_F(LoadingTest, StatusSetsTheTitleTheTextAndMovesTheBarInAFifthOfASecond) {
    OpenLoading(Market::CafeBazaar);
    screen->UpdateStatus("connecting...", 20);
    screen->UpdateStatus("connected", 40);
    auto* fill = Find(LoadingViewLayout::FillName)->GetComponent<Engine::Image>();

    // No frame has run since the two updates, so the title and percentage must change at once;
    // only the bar is animated.
    EXPECT_EQ(TextOf(LoadingViewLayout::ProgressTextName), LocalizationManager::GetLocalizedValue("connected"));
    EXPECT_EQ(TextOf(LoadingViewLayout::PercentTextName), "40%");
    EXPECT_EQ(env.Lines(Log::Level::Trace, "status "),
              (std::vector<std::string>{"status connecting... 20", "status connected 40"}));
    // The second update replaces the first target, so the bar heads for 40 / 100 = 0.4. It must be
    // under way after three frames, still short after another 0.1 seconds, and exactly there once
    // more than 0.2 seconds have passed in total.
    Step(3);
    EXPECT_GT(fill->FillAmount(), 0.0f);
    EXPECT_LT(fill->FillAmount(), 0.4f);
    // The bar takes 0.2 seconds to reach the new step.
    StepSeconds(0.1);
    EXPECT_LT(fill->FillAmount(), 0.4f);
    StepSeconds(0.1);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.4f);
}

TEST_F(LoadingTest, StatusTitlesAreKeysShownInTheCurrentLanguageWithItsDirection) {
    // Replaces the table's text with one header row and two entries, so the expected titles don't
    // depend on the real translations.
    LocalizationManager::UseTableTextForTests(
        "\"key\",\"english\",\"farsi\"\n"
        "\"connecting...\",\"Connecting...\",\"\u062f\u0631 \u062d\u0627\u0644 \u0627\u062a\u0635\u0627\u0644...\"\n"
        "\"authenticated\",\"Signed in\",\"\u0648\u0627\u0631\u062f \u0634\u062f\u06cc\u062f\"\n");
    struct Case {
        LocalizedLanguage language;
        const char* title;
        const char* shown;
    };
    const Case cases[] = {
        {LocalizedLanguage::English, "connecting...", "Connecting..."},
        {LocalizedLanguage::English, "authenticated", "Signed in"},
        {LocalizedLanguage::Farsi, "connecting...", "\u062f\u0631 \u062d\u0627\u0644 \u0627\u062a\u0635\u0627\u0644..."},
        {LocalizedLanguage::Farsi, "authenticated", "\u0648\u0627\u0631\u062f \u0634\u062f\u06cc\u062f"},
        // A title the table does not know is shown as it stands.
        {LocalizedLanguage::Farsi, "no such key", "no such key"},
    };
    // The language is set before each load, and the label is looked up again each time because the
    // reload builds a new screen. Direction follows the language rather than the letters: the
    // unknown key is in Latin script, yet under Farsi it is expected right to left.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Services::LanguageName(c.language)) + " " + c.title);
        LocalizationManager::Instance()->SetLanguage(c.language);
        OpenLoading(Market::CafeBazaar);
        screen->UpdateStatus(c.title, 20);
        Step();
        EXPECT_EQ(TextOf(LoadingViewLayout::ProgressTextName), c.shown);
        const auto* label = Find(LoadingViewLayout::ProgressTextName)->GetComponent<Engine::TextLabel>();
        EXPECT_EQ(label->IsRightToLeft(), c.language == LocalizedLanguage::Farsi);
    }
}

TEST_F(LoadingTest, TheServersMessagesTakeTheDirectionOfTheLanguage) {
    // The language is chosen before the screen opens, and both messages are passed in as finished
    // text rather than as table keys.
    LocalizationManager::Instance()->SetLanguage(LocalizedLanguage::Farsi);
    OpenLoading(Market::CafeBazaar);
    screen->ShowMaintenanceMessage("\u062f\u0631 \u062d\u0627\u0644 \u062a\u0639\u0645\u06cc\u0631");
    screen->ShowUpdatePopup("\u0646\u0633\u062e\u0647 \u062c\u062f\u06cc\u062f", false, nullptr);
    Step();
    for (const char* text : {LoadingViewLayout::MaintenanceTextName, LoadingViewLayout::UpdateTextName}) {
        SCOPED_TRACE(text);
        ASSERT_NE(Find(text), nullptr);
        EXPECT_TRUE(Find(text)->GetComponent<Engine::TextLabel>()->IsRightToLeft());
    }
}

TEST_F(LoadingTest, MaintenanceShowsItsTextAndTracesIt) {
    OpenLoading(Market::CafeBazaar);
    // Goes through the current flow rather than the screen pointer, the same route ConnectionUp
    // uses to reach the screen.
    LoadingFlow::Current()->ShowMaintenanceMessage("Back at noon");

    EXPECT_TRUE(Shown(LoadingViewLayout::MaintenancePopupName));
    EXPECT_EQ(TextOf(LoadingViewLayout::MaintenanceTextName), "Back at noon");
    EXPECT_EQ(env.Lines(Log::Level::Trace, "maintenance "), std::vector<std::string>{"maintenance Back at noon"});
    ASSERT_TRUE(Click(LoadingViewLayout::QuitButtonName));
    // The request is only recorded, so the test process carries on after the click.
    EXPECT_TRUE(Engine::Application::QuitRequested());
}

struct StoreCase {
    const char* name;
    Market market;
    const char* openedAddress;
    const char* intentPackage; // "" when the address is opened without an intent
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const StoreCase& testCase, std::ostream* out) { *out << testCase.name; }

// LoadingTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StorePageTest : public LoadingTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StorePageTest, UpdateButtonOpensTheBuildsStoreAndLeavesThePopupOpen) {
    const StoreCase& param = GetParam();
    // The expected addresses are put together from these values: the package id ends each one, the
    // host appears only in the Google Play page, and the Bazaar package is the intent's target.
    AccountSettings settings;
    settings.ApplicationPackageId = "game.example.dice";
    settings.GooglePlayStoreHost = "play.example.com";
    settings.CafeBazaarPackageId = "store.example.bazaar";
    AccountSettings::Use(settings);
    // The failing location reply is scripted before the screen opens, so it is in place whenever
    // the lookup is made.
    env.http.SetResponse(GeoAddress, Platform::MakeHttpResponse(500, ""));
    OpenLoading(param.market);
    ConnectionUp();
    Step(2);
    // In this market the policy has to be accepted before request 0 can be answered; the other two
    // cases go on without a click.
    if (param.market == Market::GooglePlayStore) {
        ASSERT_TRUE(Click(LoadingViewLayout::PolicyAcceptButtonName));
    }
    // The answer runs its callback immediately, so the update button can be clicked without
    // stepping a frame.
    env.sender.Answer(0, MakeAuthenticateResponse(AuthenticateResponseResult::ForceUpdate));

    ASSERT_TRUE(Click(LoadingViewLayout::UpdateButtonName));
    const auto& opened = env.opener.OpenedUrls();
    ASSERT_FALSE(opened.empty());
    // Only the latest address is compared, so an address opened earlier in the flow would not fail
    // the case.
    EXPECT_EQ(opened.back(), param.openedAddress);
    if (*param.intentPackage) {
        ASSERT_EQ(env.opener.StartedIntents().size(), 1u);
        EXPECT_EQ(env.opener.StartedIntents()[0].Action, Platform::ViewAction);
        EXPECT_EQ(env.opener.StartedIntents()[0].Package, param.intentPackage);
    } else {
        EXPECT_TRUE(env.opener.StartedIntents().empty());
    }
    // A full second of frames would expose a popup that closes late, after a delay or an
    // animation, and not just one that closes on the click.
    StepSeconds(1.0);
    EXPECT_TRUE(Shown(LoadingViewLayout::UpdatePopupName));
}

// Bazaar is the one case that expects an intent; the others must open their address with none
// started. The lambda turns each name into the test's suffix, so names have to be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(Markets, StorePageTest, ::testing::Values(
    StoreCase{"CafeBazaar", Market::CafeBazaar, "bazaar://details?id=game.example.dice", "store.example.bazaar"},
    StoreCase{"GooglePlay", Market::GooglePlayStore, "https://play.example.com/store/apps/details?id=game.example.dice", ""},
    StoreCase{"Myket", Market::Myket, "myket://details?id=game.example.dice", ""}),
    [](const ::testing::TestParamInfo<StoreCase>& testCase) { return std::string(testCase.param.name); });

// The calls come at 0 and 0.5 seconds. At about 1.45 the first call's second is long over, yet the
// screen must not have changed; at about 1.55 the second call's delay, due at 1.5, has run out and
// the menu is active. The load count shows that the first call was replaced and not merely
// followed by another switch.
TEST_F(LoadingTest, GotoMenuCalledTwiceSwitchesOnceASecondAfterTheLastCall) {
    OpenLoading(Market::CafeBazaar);
    int loads = 0;
    // Subscribed after the loading screen has opened, so that load isn't counted.
    Engine::Screens::OnScreenLoaded().Subscribe([&loads](const std::string&) { ++loads; });
    screen->GotoMenu();
    StepSeconds(0.5);
    screen->GotoMenu();
    StepSeconds(0.95);
    EXPECT_EQ(Engine::Screens::ActiveName(), "Loading");
    StepSeconds(0.1);
    EXPECT_EQ(Engine::Screens::ActiveName(), "MainMenu");
    EXPECT_EQ(loads, 1);
}

} // namespace
} // namespace Quillmere::Account::Testing
