// The Google account link: the sign-in outcomes, the server's answers, the menu's buttons and the
// configuration built once.

#include "tests/client/ProcessState.h"
#include "tests/client/account/auth/AccountTestKit.h"

#include <algorithm>
#include <ostream>

#include "client/account/google/GLoginPopup.h"
#include "client/account/google/GoogleLinkLayout.h"
#include "client/account/google/GoogleManager.h"
#include "client/account/google/GoogleUIManager.h"
#include "client/services/localization/Localize.h"
#include "client/ui/DialogPopupLayout.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/ui/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/Screens.h"
#include "engine/ui/TextLabel.h"
#include "engine/testing/HeadlessWorld.h"
#include "messages/ConnectionMessages.h"

namespace Quillmere::Account::Testing {
namespace {

using Platform::GoogleSignInStatusCode;
using Services::LocalizationManager;

// Builds the real menu layout over a fake sign-in and a request sender that records. A test ends
// the sign-in or answers the request by hand, then steps the world's clock to let the delayed
// reactions happen.
class GoogleLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stored before the localization manager is created, since the expected dialog texts are
        // in English.
        Engine::Preferences::Shared().SetString("Language", "English");
        world->PersistentRoot().CreateChild("LocalizationManager")->AddComponent<LocalizationManager>();
        // Runs on each load of the menu, so `manager` is replaced by every OpenMenu and a pointer
        // kept from before is stale. The dialog is built along with the menu because the outcomes
        // are shown through it.
        Engine::Screens::Register("Menu", [this](Engine::Node& root) {
            Ui::DialogPopupLayout::Build(&root);
            manager = GoogleLinkLayout::Build(root);
        });
        // Left empty because tests need it only as a place to go to; it has no menu buttons to
        // look at.
        Engine::Screens::Register("Loading", [](Engine::Node&) {});
        OpenMenu();
    }

    // The menu picks its button from the stored address when it is built, so a test that changes
    // "Email" reloads the menu to see the effect.
    void OpenMenu() {
        Engine::Screens::Load("Menu");
        world.StepFrame();
    }

    // A missing node counts as not shown, so a false result does not tell a hidden button from one
    // that was never built.
    bool Shown(const char* path) {
        Engine::Node* node = world.Root().Find(path);
        return node && node->ActiveInHierarchy();
    }
    // A failed ASSERT leaves just this helper, not the calling test. Click must also return true,
    // so a button that refuses the press is reported.
    void Click(const char* path) {
        Engine::Node* node = world.Root().Find(path);
        ASSERT_NE(node, nullptr) << path;
        ASSERT_TRUE(node->GetComponent<Engine::Button>()->Click()) << path;
    }
    // The dialog's text, when the dialog is shown.
    std::string DialogText() {
        Services::DialogPopupManager* dialog = Services::DialogPopupManager::Instance();
        Engine::Node* text = dialog->GetNode()->Find(Ui::DialogPopupLayout::TextName);
        // The marker keeps a hidden dialog apart from one shown with an empty text, and ignores
        // text left over from an earlier showing.
        if (!dialog->IsActive())
            return "<hidden>";
        return text->GetComponent<Engine::TextLabel>()->Text();
    }
    // The key's text as a label shows it: each "@" of the table's text a line break.
    std::string Localized(const char* key) {
        std::string text = LocalizationManager::GetLocalizedValue(key);
        std::replace(text.begin(), text.end(), '@', '\n');
        return text;
    }

    // Opens the popup (as the menu's save entry does) and presses its login button.
    void StartSignIn() {
        // The popup is activated directly because the menu's sign-in button is hidden when an
        // address is already stored, as in the tests of the server's answers.
        world.Root().Find(GoogleLinkLayout::PopupRootName)->SetActive(true);
        Click(GoogleLinkLayout::LoginButtonName);
    }

    // Declared first, so it is constructed before the environment and the world and destroyed
    // after them.
    TestSupport::ProcessStateReset processState;
    AccountEnvironment env;
    Engine::Testing::HeadlessWorld world;
    GoogleManager* manager = nullptr;
};

TEST_F(GoogleLinkTest, WithoutALinkTheMenuOffersTheSignInButtonWhichOpensThePopup) {
    EXPECT_TRUE(Shown(GoogleLinkLayout::SignInButtonName));
    EXPECT_FALSE(Shown(GoogleLinkLayout::AlreadySignedInButtonName));
    EXPECT_FALSE(Shown(GoogleLinkLayout::PopupRootName));
    EXPECT_EQ(GoogleManager::Instance(), manager);
    Click(GoogleLinkLayout::SignInButtonName);
    EXPECT_TRUE(Shown(GoogleLinkLayout::PopupRootName));
}

TEST_F(GoogleLinkTest, EmptyStoredAddressCountsAsNoLink) {
    // The key exists here but holds nothing, so the menu must look at the value and not just at
    // whether the key is there.
    Engine::Preferences::Shared().SetString("Email", "");
    OpenMenu();
    EXPECT_TRUE(Shown(GoogleLinkLayout::SignInButtonName));
    EXPECT_FALSE(Shown(GoogleLinkLayout::AlreadySignedInButtonName));
}

// `end` finishes the waiting sign-in in one particular way; `lines` are the log lines this must
// produce, in exact order.
struct SignInFailureCase {
    const char* name;
    std::function<void(Platform::FakeGoogleSignIn&)> end;
    std::vector<std::string> lines;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SignInFailureCase& testCase, std::ostream* out) { *out << testCase.name; }

// GoogleLinkTest already derives from the test base, so only the parameter interface is added.
class SignInFailureTest : public GoogleLinkTest, public ::testing::WithParamInterface<SignInFailureCase> {};

TEST_P(SignInFailureTest, ShowsTheErrorAfterATenthOfASecondAndChangesNothing) {
    // An older address is stored first, to show that a failed sign-in does not delete or replace
    // it.
    Engine::Preferences::Shared().SetString("Email", "old@example.com");
    StartSignIn();
    ASSERT_EQ(env.signIn.Waiting(), 1);
    GetParam().end(env.signIn);

    // Checked before any time passes: signing out happens at once, even after a failure, while the
    // dialog waits.
    EXPECT_EQ(env.signIn.SignOutCalls, 1);
    std::vector<std::string> lines;
    // Keeps the lines that start with one of the two prefixes (rfind from position 0 is a
    // starts-with test), so other debug output cannot upset the comparison.
    for (const std::string& line : env.Lines(Log::Level::Debug))
        if (line.rfind("GoogleManager >", 0) == 0 || line.rfind("Got ", 0) == 0)
            lines.push_back(line);
    EXPECT_EQ(lines, GetParam().lines);
    // At 0.05 seconds the delay of a tenth is still running; the next step reaches 0.15 and is
    // past it.
    world.StepSeconds(0.05);
    EXPECT_EQ(DialogText(), "<hidden>");
    world.StepSeconds(0.1);
    EXPECT_EQ(DialogText(), Localized("dialog_popup_google_sign_in_error"));
    EXPECT_EQ(env.sender.Count(), 0);
    EXPECT_EQ(Engine::Preferences::Shared().GetString("Email"), "old@example.com");
}

// "NoAddress" is a sign-in that succeeds with an empty address: it is logged as a result but still
// ends in the error dialog, with no request sent.
INSTANTIATE_TEST_SUITE_P(Outcomes, SignInFailureTest, ::testing::Values(
    SignInFailureCase{"Cancelled", [](Platform::FakeGoogleSignIn& s) { s.Cancel(); },
                      {"GoogleManager > OnAuthenticationFinished", "GoogleManager > task.IsCanceled"}},
    SignInFailureCase{"Faulted", [](Platform::FakeGoogleSignIn& s) { s.Fault(GoogleSignInStatusCode::NetworkError, "offline"); },
                      {"GoogleManager > OnAuthenticationFinished", "GoogleManager > task.IsFaulted",
                       "Got Error: NetworkError offline"}},
    SignInFailureCase{"FaultedWithoutInnerFailure", [](Platform::FakeGoogleSignIn& s) { s.FaultUnexpectedly("broken"); },
                      {"GoogleManager > OnAuthenticationFinished", "GoogleManager > task.IsFaulted",
                       "Got Unexpected Exception?!?broken"}},
    SignInFailureCase{"NoAddress", [](Platform::FakeGoogleSignIn& s) { s.Succeed(""); },
                      {"GoogleManager > OnAuthenticationFinished", "Got Result from Google. Email: "}}),
    [](const ::testing::TestParamInfo<SignInFailureCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(GoogleLinkTest, SuccessSendsTheAddressAfterATenthOfASecond) {
    StartSignIn();
    env.signIn.Succeed("player@example.com");
    EXPECT_EQ(env.signIn.SignOutCalls, 1);
    EXPECT_EQ(env.Count(Log::Level::Debug, "Got Result from Google. Email: player@example.com"), 1);
    EXPECT_EQ(GoogleManager::email, "player@example.com");
    // The request waits out the same tenth of a second as the error dialog: nothing at 0.05, sent
    // by 0.15. Signing out and storing the address in the static field do not wait.
    world.StepSeconds(0.05);
    EXPECT_EQ(env.sender.Count(), 0);
    world.StepSeconds(0.1);
    ASSERT_EQ(env.sender.TypeNames(), std::vector<std::string>{"LoginWithGoogleRequest"});
    EXPECT_EQ(env.sender.Request<Models::LoginWithGoogleRequest>(0)->Email, "player@example.com");
}

// signedInShown is compared only when the row ends on "Menu", so its value in the "Loading" row
// plays no part.
struct LinkCase {
    const char* name;
    int answer; // 0: EmailSetForThisUser, 1: PlayerDeviceIDChanged, -1: the request failed
    const char* storedEmail;  // "<none>" when deleted
    bool signedInShown;
    const char* screen;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LinkCase& testCase, std::ostream* out) { *out << testCase.name; }

class LinkAnswerTest : public GoogleLinkTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkAnswerTest, StoresOrClearsTheAddressOrRestartsAtTheLoadingScreen) {
    const LinkCase& param = GetParam();
    Engine::Preferences::Shared().SetString("Email", "old@example.com");
    // Reloaded so that the menu starts out as linked to the old address; the failed request must
    // then turn it back to the sign-in button.
    OpenMenu();
    StartSignIn();
    env.signIn.Succeed("player@example.com");
    world.StepSeconds(0.15);
    ASSERT_EQ(env.sender.Count(), 1);
    // A negative value stands for a request that failed without a reply, which takes a different
    // path from any result the server sends.
    if (param.answer < 0) {
        env.sender.Fail(0);
    } else {
        Models::LoginWithGoogleResponse reply;
        reply.Result = static_cast<Models::LoginWithGoogleResponseResult>(param.answer);
        env.sender.Answer(0, reply);
    }
    // The screen change asked for by the answer takes effect with the next frame.
    world.StepFrame();

    // HasKey tells a deleted address from an empty one, which the text alone would not.
    const bool stored = Engine::Preferences::Shared().HasKey("Email");
    EXPECT_EQ(stored ? Engine::Preferences::Shared().GetString("Email") : std::string("<none>"), param.storedEmail);
    EXPECT_EQ(Engine::Screens::ActiveName(), param.screen);
    if (std::string(param.screen) == "Menu") {
        EXPECT_EQ(Shown(GoogleLinkLayout::AlreadySignedInButtonName), param.signedInShown);
        EXPECT_EQ(Shown(GoogleLinkLayout::SignInButtonName), !param.signedInShown);
    }
}

// A changed device id leaves the old address stored and restarts at the loading screen. A failed
// request deletes even the old address and stays on the menu.
INSTANTIATE_TEST_SUITE_P(Answers, LinkAnswerTest, ::testing::Values(
    LinkCase{"EmailSetForThisUser", 0, "player@example.com", true, "Menu"},
    LinkCase{"PlayerDeviceIDChanged", 1, "old@example.com", false, "Loading"},
    LinkCase{"RequestFailed", -1, "<none>", false, "Menu"}),
    [](const ::testing::TestParamInfo<LinkCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(GoogleLinkTest, AfterALinkTheReopenedMenuNamesTheStoredAddress) {
    StartSignIn();
    env.signIn.Succeed("player@example.com");
    world.StepSeconds(0.15);
    // A default reply is taken as a successful link, so its result is not set here.
    env.sender.Answer(0, Models::LoginWithGoogleResponse{});

    OpenMenu();
    EXPECT_TRUE(Shown(GoogleLinkLayout::AlreadySignedInButtonName));
    EXPECT_FALSE(Shown(GoogleLinkLayout::SignInButtonName));
    Click(GoogleLinkLayout::AlreadySignedInButtonName);
    // The whole address, "@" and all: line breaks come from the table's text only.
    EXPECT_EQ(DialogText(), "Your progress is saved to the Google account player@example.com");
}

TEST_F(GoogleLinkTest, ConfigurationIsBuiltOnceForEverySignIn) {
    manager->webClientId = "first-client";
    StartSignIn();
    env.signIn.Cancel();
    // Changed between the two attempts: the second must still carry the first id, because the
    // configuration is kept from the first sign-in.
    manager->webClientId = "second-client";
    StartSignIn();

    ASSERT_EQ(env.signIn.Configurations.size(), 2u);
    for (const Platform::GoogleSignInConfiguration& configuration : env.signIn.Configurations) {
        EXPECT_EQ(configuration.WebClientId, "first-client");
        EXPECT_TRUE(configuration.RequestEmail);
        EXPECT_TRUE(configuration.RequestIdToken);
        EXPECT_FALSE(configuration.UseGameSignIn);
    }
}

TEST_F(GoogleLinkTest, SecondPressWhileSigningInStartsNoSecondAttempt) {
    StartSignIn();
    // Click also checks that the button accepts this press, so it is not a disabled button that
    // prevents the second attempt but the sign-in still in progress.
    Click(GoogleLinkLayout::LoginButtonName);
    EXPECT_EQ(env.signIn.SignInCalls, 1);
    env.signIn.Cancel();
    // Once the first attempt has ended the same button starts another, so a cancel must clear
    // whatever held back the press before it.
    Click(GoogleLinkLayout::LoginButtonName);
    EXPECT_EQ(env.signIn.SignInCalls, 2);
}

TEST_F(GoogleLinkTest, SignInEndingAfterTheMenuIsGoneStillSignsOut) {
    StartSignIn();
    // Takes the menu and its manager away while the sign-in is still waiting, so its end must be
    // handled without them.
    Engine::Screens::Load("Loading");
    world.StepFrame();
    env.signIn.Succeed("player@example.com");
    // Goes well past the tenth of a second after which a living manager would have sent the
    // address, so a count of zero is not just an early look.
    world.StepSeconds(0.2);
    EXPECT_EQ(env.signIn.SignOutCalls, 1);
    EXPECT_EQ(env.sender.Count(), 0);
}

} // namespace
} // namespace Quillmere::Account::Testing
