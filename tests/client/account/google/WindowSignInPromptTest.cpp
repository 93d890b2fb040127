// The window's Google sign-in prompt: what each way out of the popup answers, and the sign-in that rides
// on it reaching the linked address.

#include "client/account/google/SignInPromptLayout.h"
#include "client/account/google/SignInPromptPopup.h"
#include "client/account/google/WindowSignInPrompt.h"
#include "client/services/localization/LocalizationManager.h"
#include "client/services/popups/BackButtonManager.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/support/Preferences.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/signin/PromptGoogleSignIn.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Quillmere::Account {
namespace {

using Answer = std::optional<std::optional<std::string>>; // none: not answered yet

// The prompt builds its popup under the world's persistent root, so the helpers reach it by node
// path, not through the prompt. A test asks, types, presses and then reads what the callback
// stored. The prompt is declared after the world it is built on, so it is destroyed first.
class WindowSignInPromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Preferences are shared by the whole process, so they are wiped and the language is
        // pinned before the localization manager is created.
        Engine::Preferences::Shared().DeleteAll();
        Engine::Preferences::Shared().SetString("Language", "English");
        Services::LocalizationManager::ResetForTests();
        world->PersistentRoot().CreateChild("LocalizationManager")->AddComponent<Services::LocalizationManager>();
        world.Root().CreateChild("BackButtonManager")->AddComponent<Services::BackButtonManager>();
        world.StepFrame();
    }
    void TearDown() override { Services::LocalizationManager::ResetForTests(); }

    // The callback writes through a reference, so the Answer must live until the question is
    // answered. A cancelled question stores an empty address inside an engaged outer optional,
    // which keeps it apart from one that has not been answered yet.
    void Ask(Answer& answer) {
        prompt.AskForAddress([&answer](std::optional<std::string> address) { answer = std::move(address); });
        world.StepFrame();
    }
    // The other helpers use the result without checking it, so a question must have been asked
    // before they are called.
    Engine::Node* Part(const char* path) {
        return world->PersistentRoot().Find(std::string(SignInPromptLayout::NodeName) + "/" + path);
    }
    void Type(const std::string& text) { Part(SignInPromptLayout::AddressFieldName)->GetComponent<Engine::InputField>()->SetText(text); }
    // A failed ASSERT leaves only this helper, not the calling test. The half second after the
    // click lets the popup finish closing before its state is read.
    void Press(const char* path) {
        ASSERT_TRUE(Part(path)->GetComponent<Engine::Button>()->Click()) << path;
        world.StepSeconds(0.5);
    }
    // Reads the active state, because the popup's nodes still exist after it has been answered and
    // hidden.
    bool Shown() { return Part("Backdrop")->ActiveInHierarchy(); }

    Engine::Testing::HeadlessWorld world;
    WindowSignInPrompt prompt{world.GetWorld()};
};

// All the cases run on one prompt, so each later case also shows that an answered prompt can ask
// again.
TEST_F(WindowSignInPromptTest, EachWayOutAnswersOnceAndHidesThePopup) {
    struct Case {
        const char* Name;
        std::string Typed;
        bool Ok;          // OK, else Cancel (or the back key below)
        // Empty stands for a cancelled question, even though an address was typed before Cancel
        // was pressed.
        std::optional<std::string> Expected;
    } cases[] = {
        {"ok", "player@example.com", true, "player@example.com"},
        {"ok trims blanks", "  player@example.com \t", true, "player@example.com"},
        {"ok hands over a malformed address for the sign-in to judge", "not-an-address", true, "not-an-address"},
        {"cancel", "player@example.com", false, std::nullopt},
    };
    for (const Case& c : cases) {
        Answer answer;
        Ask(answer);
        EXPECT_TRUE(Shown()) << c.Name;
        EXPECT_TRUE(Part(SignInPromptLayout::AddressFieldName)->GetComponent<Engine::InputField>()->IsFocused()) << c.Name;
        Type(c.Typed);
        Press(c.Ok ? SignInPromptLayout::OkButtonName : SignInPromptLayout::CancelButtonName);
        // Stops here when nothing came back, since reading an empty optional on the next line
        // would be undefined.
        ASSERT_TRUE(answer.has_value()) << c.Name;
        EXPECT_EQ(*answer, c.Expected) << c.Name;
        EXPECT_FALSE(Shown()) << c.Name;
    }
}

// Three blanks trim to nothing, so OK leaves the question open and shows the hint. The back key
// then has a popup to close and gives the same empty answer as Cancel.
TEST_F(WindowSignInPromptTest, AnEmptyFieldIsNoAnswerAndTheBackKeyCancels) {
    Answer answer;
    Ask(answer);
    Type("   ");
    Press(SignInPromptLayout::OkButtonName);
    EXPECT_FALSE(answer.has_value());
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Part("Backdrop/Window/EmptyHint")->ActiveInHierarchy());

    Engine::Input::PressBack();
    world.StepSeconds(0.5);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, std::nullopt);
    EXPECT_FALSE(Shown());
}

// The prompt holds one open question: asking again answers the earlier one with no address and
// keeps the popup up for the later one.
TEST_F(WindowSignInPromptTest, ASecondQuestionCancelsTheFirstAndTheLastOneIsAnsweredWhenThePopupGoes) {
    Answer first, second;
    Ask(first);
    Ask(second);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, std::nullopt);
    EXPECT_FALSE(second.has_value());
    EXPECT_TRUE(Shown());
    // Only one popup is ever built.
    int built = 0;
    // Adds one for each direct child that carries the popup's node name.
    for (const auto& child : world->PersistentRoot().Children())
        built += child->Name() == SignInPromptLayout::NodeName;
    EXPECT_EQ(built, 1);

    // Removing the node from outside stands for the popup going away with no button pressed. The
    // asker must still hear back, or it would wait for ever.
    Engine::Node::Destroy(world->PersistentRoot().Find(SignInPromptLayout::NodeName));
    world.StepFrame();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*second, std::nullopt);
}

// Runs the sign-in over the real prompt. The dispatcher belongs to the test and is drained by hand
// before the results are read.
TEST_F(WindowSignInPromptTest, TheSignInSucceedsWithTheTypedAddress) {
    Platform::MainThreadDispatcher dispatcher;
    Platform::PromptGoogleSignIn signIn(prompt, dispatcher);
    signIn.SetConfiguration({});
    std::vector<Platform::GoogleSignInResult> results;
    signIn.SignIn([&](const Platform::GoogleSignInResult& result) { results.push_back(result); });
    world.StepFrame();
    Type("player@example.com");
    Press(SignInPromptLayout::OkButtonName);
    dispatcher.Drain();
    // Exactly one report is expected, and the check guards the indexing below it.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Outcome, Platform::GoogleSignInOutcome::Succeeded);
    EXPECT_EQ(signIn.SignedInAddress(), std::optional<std::string>("player@example.com"));
}

} // namespace
} // namespace Quillmere::Account
