/*
 * Checks the sign-in flow from the request, through the question put to the player, to the result
 * handed to the caller. With the prompt-based implementation the answer does not reach the caller
 * directly: the result waits in the dispatcher until it is drained, so these tests start a
 * sign-in, answer, drain and then look. The headless prompt replies without help, and the fake
 * leaves sign-ins waiting until the test ends them.
 */
#include "platform/signin/FakeGoogleSignIn.h"
#include "platform/signin/PromptGoogleSignIn.h"

#include <gtest/gtest.h>

namespace Quillmere::Platform {
namespace {

// A prompt that keeps the question until the test answers it, as a player would.
struct WaitingPrompt final : GoogleSignInPrompt {
    // Holds one question only; a later one would replace it.
    void AskForAddress(std::function<void(std::optional<std::string>)> onAnswer) override {
        answer = std::move(onAnswer);
    }
    void Answer(std::optional<std::string> address) {
        // The handler is taken out and the member cleared before the call, so a handler that asks
        // again can store its new question without losing it. The explicit null is needed because
        // a moved-from std::function has an unspecified value. Calling Answer with no question
        // waiting throws std::bad_function_call.
        auto pending = std::move(answer);
        answer = nullptr;
        pending(std::move(address));
    }
    std::function<void(std::optional<std::string>)> answer;
};

const GoogleSignInConfiguration Configured{"000000000000-placeholder.apps.example", true, true, false};

class PromptGoogleSignInTest : public ::testing::Test {
protected:
    // Runs one whole sign-in and returns its result, or nothing if the drain delivered none. The
    // callback writes to a local variable, so it has to run before this method returns.
    std::optional<GoogleSignInResult> SignInAnswering(std::optional<std::string> address) {
        std::optional<GoogleSignInResult> result;
        signIn.SignIn([&](const GoogleSignInResult& r) { result = r; });
        prompt.Answer(std::move(address));
        EXPECT_FALSE(result) << "the result must not arrive before the main thread's next drain";
        dispatcher.Drain();
        return result;
    }

    // signIn is built from the two members above it and so must come last; it is then also
    // destroyed first.
    MainThreadDispatcher dispatcher;
    WaitingPrompt prompt;
    PromptGoogleSignIn signIn{prompt, dispatcher};
};

TEST_F(PromptGoogleSignInTest, TypedAddressSignsIn) {
    signIn.SetConfiguration(Configured);
    const auto result = SignInAnswering("player@example.com");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Outcome, GoogleSignInOutcome::Succeeded);
    EXPECT_EQ(result->User->Email, "player@example.com");
    signIn.SignOut();
    EXPECT_FALSE(signIn.SignedInAddress());
}

TEST_F(PromptGoogleSignInTest, CancelledPromptCancels) {
    signIn.SetConfiguration(Configured);
    // No value means that the player closed the prompt. An empty string is a typed answer and
    // counts as malformed in the next test.
    const auto result = SignInAnswering(std::nullopt);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Outcome, GoogleSignInOutcome::Cancelled);
    EXPECT_FALSE(result->User);
}

TEST_F(PromptGoogleSignInTest, MalformedAddressFaultsWithInvalidAccount) {
    signIn.SetConfiguration(Configured);
    // Besides missing or doubled parts, the list has a domain without a dot ("a@b"), a space, and
    // a domain ending in a dot. One signIn serves all rounds, so a fault must leave it ready for
    // the next attempt.
    for (const char* typed : {"", "no-at-sign", "@example.com", "a@b", "a@@b.com", "a b@example.com", "a@example."}) {
        const auto result = SignInAnswering(std::string(typed));
        ASSERT_TRUE(result) << typed;
        EXPECT_EQ(result->Outcome, GoogleSignInOutcome::Faulted) << typed;
        ASSERT_TRUE(result->InnerError) << typed;
        EXPECT_EQ(result->InnerError->Status, GoogleSignInStatusCode::InvalidAccount) << typed;
    }
}

TEST_F(PromptGoogleSignInTest, UnconfiguredOrOverlappingSignInsFault) {
    std::optional<GoogleSignInResult> result;
    // No configuration has been set yet, so this ends in DeveloperError without any answer from
    // the player.
    signIn.SignIn([&](const GoogleSignInResult& r) { result = r; });
    dispatcher.Drain();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->InnerError->Status, GoogleSignInStatusCode::DeveloperError);
    EXPECT_FALSE(prompt.answer); // no prompt without a configuration

    signIn.SetConfiguration(Configured);
    std::optional<GoogleSignInResult> first, second;
    signIn.SignIn([&](const GoogleSignInResult& r) { first = r; });
    // The first sign-in is still waiting for its answer. The second one fails with Interrupted,
    // and the first stays alive and succeeds once it is answered.
    signIn.SignIn([&](const GoogleSignInResult& r) { second = r; });
    dispatcher.Drain();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->InnerError->Status, GoogleSignInStatusCode::Interrupted);
    prompt.Answer("player@example.com");
    dispatcher.Drain();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Outcome, GoogleSignInOutcome::Succeeded);
}

TEST(HeadlessGoogleSignInTest, ConfiguredAddressOrCancellation) {
    MainThreadDispatcher dispatcher;
    for (const std::optional<std::string>& configured : {std::optional<std::string>("bot@example.com"),
                                                         std::optional<std::string>()}) {
        // Nobody calls Answer here: the prompt replies by itself, with the configured address or
        // with a cancellation, and one drain is enough to deliver the result.
        HeadlessGoogleSignInPrompt prompt(configured);
        PromptGoogleSignIn signIn(prompt, dispatcher);
        signIn.SetConfiguration(Configured);
        std::optional<GoogleSignInResult> result;
        signIn.SignIn([&](const GoogleSignInResult& r) { result = r; });
        dispatcher.Drain();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->Outcome, configured ? GoogleSignInOutcome::Succeeded : GoogleSignInOutcome::Cancelled);
    }
}

TEST(FakeGoogleSignInTest, EndsSignInsOnCommand) {
    FakeGoogleSignIn signIn;
    signIn.SetConfiguration(Configured);
    std::vector<GoogleSignInResult> results;
    // The fake lets several sign-ins wait at once, where the prompt-based one interrupts the
    // second. Each command below ends one of them and returns true; with four ended, the fifth
    // command finds none and returns false.
    for (int i = 0; i < 4; ++i)
        signIn.SignIn([&](const GoogleSignInResult& r) { results.push_back(r); });
    EXPECT_EQ(signIn.Waiting(), 4);
    EXPECT_TRUE(signIn.Succeed("a@example.com"));
    EXPECT_TRUE(signIn.Cancel());
    EXPECT_TRUE(signIn.Fault(GoogleSignInStatusCode::NetworkError, "offline"));
    EXPECT_TRUE(signIn.FaultUnexpectedly("boom"));
    EXPECT_FALSE(signIn.Cancel());
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].User->Email, "a@example.com");
    EXPECT_EQ(results[1].Outcome, GoogleSignInOutcome::Cancelled);
    // The text is the status name followed by the message.
    EXPECT_EQ(results[2].FailureText, "NetworkError offline");
    // An unexpected failure has no sign-in error inside, so callers must check InnerError before
    // reading a status from it.
    EXPECT_FALSE(results[3].InnerError);
    EXPECT_EQ(results[3].FailureText, "boom");
    EXPECT_EQ(signIn.Configurations.size(), 1u);
}

} // namespace
} // namespace Quillmere::Platform
