// The --autoplay bot on the loading screen presses what a person would, through the same buttons.

#include "app/client/LoadingAutoplay.h"
#include "tests/client/account/auth/LoadingFixture.h"

#include <gtest/gtest.h>

namespace Quillmere::Account::Testing {
namespace {

class LoadingAutoplayTest : public LoadingTest {
protected:
    void SetUp() override {
        LoadingTest::SetUp();
        // The base set-up has to run first because it prepares the world used here. The bot is in
        // place before a test opens the loading screen.
        world.GetWorld().PersistentRoot().CreateChild("LoadingAutoplay")->AddComponent<App::LoadingAutoplay>();
    }

    // Returns -1 when the node or its button is missing, so a check for 0 clicks also proves that
    // the button exists.
    int Clicks(const char* path) {
        Engine::Node* node = Find(path);
        auto* button = node ? node->GetComponent<Engine::Button>() : nullptr;
        return button ? button->ClickCount() : -1;
    }
};

TEST_F(LoadingAutoplayTest, AcceptsThePolicyOnceAndAuthenticates) {
    env.http.SetResponse(GeoAddress, Platform::MakeHttpResponse(500, ""));
    OpenLoading(Market::GooglePlayStore);
    ConnectionUp();
    Step(3);
    // Waits slightly longer than the popup takes to close, so a second press during the closing
    // would show in the count.
    StepSeconds(LoadingViewLayout::CloseSeconds + 0.1);

    EXPECT_EQ(Clicks(LoadingViewLayout::PolicyAcceptButtonName), 1);
    EXPECT_EQ(Clicks(LoadingViewLayout::PolicyLinkButtonName), 0);
    EXPECT_FALSE(Shown(LoadingViewLayout::PolicyPopupName));
    // Comparing the whole list also rules out a second request.
    EXPECT_EQ(env.sender.TypeNames(), std::vector<std::string>{"AuthenticateRequest"});
}

struct UpdateCase {
    const char* name;
    AuthenticateResponseResult result;
    int laterClicks;
    bool entersMenu;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UpdateCase.
void PrintTo(const UpdateCase& testCase, std::ostream* out) { *out << testCase.name; }

class LoadingAutoplayUpdateTest : public LoadingAutoplayTest, public ::testing::WithParamInterface<UpdateCase> {};

// A recommended update gets one click on the later button and leads to the menu; a forced one gets
// none and stays on the loading screen.
TEST_P(LoadingAutoplayUpdateTest, TakesLaterOnlyOnARecommendedUpdate) {
    const UpdateCase& param = GetParam();
    Engine::Preferences::Shared().SetString("Language", "English");
    OpenLoading(Market::CafeBazaar);
    ConnectionUp();
    env.sender.Answer(0, MakeAuthenticateResponse(param.result));
    // While the popup closes the bot must not press again.
    StepSeconds(LoadingViewLayout::CloseSeconds / 2);

    EXPECT_EQ(Clicks(LoadingViewLayout::UpdateLaterButtonName), param.laterClicks);
    // The store is the player's choice; the bot never opens it.
    EXPECT_EQ(Clicks(LoadingViewLayout::UpdateButtonName), 0);
    // The menu follows one second after the reply.
    StepSeconds(1.0 + LoadingViewLayout::CloseSeconds);
    // One second plus one and a half closing times have passed since the reply, so "Loading" in
    // the forced case is not just a menu that is still due.
    EXPECT_EQ(Engine::Screens::ActiveName(), param.entersMenu ? "MainMenu" : "Loading");
}

// The case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Results, LoadingAutoplayUpdateTest, ::testing::Values(
    UpdateCase{"Recommended", AuthenticateResponseResult::NewerVersionAvailable, 1, true},
    UpdateCase{"Forced", AuthenticateResponseResult::ForceUpdate, 0, false}),
    [](const ::testing::TestParamInfo<UpdateCase>& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace Quillmere::Account::Testing
