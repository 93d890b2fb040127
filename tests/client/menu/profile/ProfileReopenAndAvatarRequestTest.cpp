// The profile popup reopened after an unfinished edit hides its save button again, and the avatar picker
// asks the server for the avatar tapped and logs the server's answer.

#include "tests/client/menu/profile/ProfileFixture.h"

#include "engine/ui/InputField.h"

namespace Quillmere::Menu::Testing {
namespace {

class ProfileReopenAndAvatarRequestTest : public ProfileFixture {
protected:
    ProfileReopenAndAvatarRequestTest() : ProfileFixture({{0}, {1}, {2}, {3}}) {}
};

TEST_F(ProfileReopenAndAvatarRequestTest, AReopenedProfileHidesTheSaveButtonOfAnUnfinishedEdit) {
    Open();
    Find(ProfileLayout::UsernameName)->GetComponent<Engine::InputField>()->SetText("Rowa");
    ASSERT_TRUE(Shown(ProfileLayout::SaveButtonName)) << "an edit under way can be saved";
    Find(ProfileLayout::ProfilePopupName)->SetActive(false);
    Open();
    EXPECT_FALSE(Shown(ProfileLayout::SaveButtonName));
    EXPECT_EQ(Find(ProfileLayout::UsernameName)->GetComponent<Engine::InputField>()->Text(), "Rowan");
}

TEST_F(ProfileReopenAndAvatarRequestTest, ThePickerAsksForTheTappedAvatarAndLogsTheAnswer) {
    Open();
    ASSERT_TRUE(Click(ProfileLayout::AvatarButtonName));
    world.StepFrame();
    ASSERT_TRUE(Click(std::string(ProfileLayout::GridName) + "/Avatar 3"));
    ASSERT_TRUE(Click(ProfileLayout::PickerSaveButtonName));
    const auto* sent = env.sender.Request<Models::ChangeAvatarRequest>(env.sender.Count() - 1);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->AvatarID, 3);
    Models::ChangeAvatarResponse refused;
    refused.Result = Models::ChangeAvatarResult::NotActive;
    env.sender.Answer(env.sender.Count() - 1, refused);
    EXPECT_EQ(env.Count(Log::Level::Debug, "<< ChangeAvatarResponse NotActive"), 1);
}

} // namespace
} // namespace Quillmere::Menu::Testing
