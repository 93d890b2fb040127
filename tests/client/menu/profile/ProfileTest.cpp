// The profile popup and the avatar picker: statistics fetched once, the username's trimming and length
// check, the edit that ends with or without a change, and avatar changes through the server.

#include "tests/client/menu/profile/ProfileFixture.h"

#include "client/menu/profile/ProfilePopup.h"
#include "client/menu/profile/SelectAvatarPopup.h"
#include "client/menu/shell/MenuHeaderLayout.h"
#include "client/services/popups/DialogPopupManager.h"
#include "client/services/localization/Localize.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

namespace Quillmere::Menu::Testing {
namespace {

// Works the profile popup and the avatar picker through their own nodes: a test opens the popup,
// types or clicks, then answers or fails a request recorded in env.sender. It then checks labels,
// pictures, the dialog and the stored preferences. The stored name and avatar change on an
// accepting reply, not when the request is sent, so refusals are checked against "Rowan" and
// avatar 1 from the base fixture. The catalogue holds ID 9, which has no picture of its own, for
// the cases where picture 0 stands in.
class ProfileTest : public ProfileFixture {
protected:
    ProfileTest() : ProfileFixture({{0}, {1}, {2}, {9}}) {}

    Engine::InputField* Field() { return Find(ProfileLayout::UsernameName)->GetComponent<Engine::InputField>(); }
    std::string DialogKey() {
        Services::DialogPopupManager* dialog = Services::DialogPopupManager::Instance();
        return dialog && dialog->IsActive() ? dialog->GetViews().DialogText->Key() : "<none>";
    }
    // Counts by type because opening the profile already sends a statistics request, which a plain
    // total would include.
    int Sent(const std::string& type) {
        const auto names = env.sender.TypeNames();
        return static_cast<int>(std::count(names.begin(), names.end(), type));
    }
    std::string PictureOf(const std::string& path) {
        return Find(path)->GetComponent<Engine::Image>()->SpriteName();
    }
};

TEST_F(ProfileTest, StatisticsAreFetchedOnceAndShownInTheirLabels) {
    Open();
    ASSERT_EQ(Sent("GetProfileRequest"), 1);
    Models::GetProfileResponse stats;
    // The seven values all differ, so two labels filled the wrong way round would fail; the games
    // are the 25 wins plus the 15 losses.
    stats.GamesCount = 40;
    stats.WinCount = 25;
    stats.LoseCount = 15;
    stats.WinStreak = 3;
    stats.MaxWinStreak = 9;
    stats.DaysInGame = 12;
    stats.HighestTrophy = 820;
    // Index 0 is the statistics request, the first one sent in this test.
    env.sender.Answer(0, stats);
    const std::string stat = std::string(ProfileLayout::StatsName) + "/";
    EXPECT_EQ(TextOf(stat + "HighestTrophy/Value"), "820");
    EXPECT_EQ(TextOf(stat + "Games/Value"), "40");
    EXPECT_EQ(TextOf(stat + "Wins/Value"), "25");
    EXPECT_EQ(TextOf(stat + "Losses/Value"), "15");
    EXPECT_EQ(TextOf(stat + "WinStreak/Value"), "3");
    EXPECT_EQ(TextOf(stat + "MaxWinStreak/Value"), "9");
    EXPECT_EQ(TextOf(stat + "DaysInGame/Value"), "12");
    Find(ProfileLayout::ProfilePopupName)->SetActive(false);
    Open();
    // The second opening must not ask again: the count stays at the one request of the first
    // opening.
    EXPECT_EQ(Sent("GetProfileRequest"), 1);
}

TEST_F(ProfileTest, OpeningShowsTheStoredNameAndAvatarWithTheSaveButtonHidden) {
    Open();
    EXPECT_EQ(Field()->Text(), "Rowan");
    EXPECT_EQ(PictureOf(ProfileLayout::AvatarButtonName), "avatar_1");
    // The save button shows once the text is edited, so a freshly opened profile offers just the
    // edit button.
    EXPECT_FALSE(Shown(ProfileLayout::SaveButtonName));
    EXPECT_TRUE(Shown(ProfileLayout::EditButtonName));
    ASSERT_TRUE(Click(ProfileLayout::EditButtonName));
    EXPECT_TRUE(Field()->IsFocused());
}

TEST_F(ProfileTest, NamesAreTrimmedAndMustKeepFourCharacters) {
    // The last row of the table is three Farsi letters in six bytes: counting bytes would accept
    // it, counting characters refuses it. In "New Name" the outer tab and newline go while the
    // space inside stays.
    struct Case {
        std::string typed;
        std::string sent; // empty: refused locally
    };
    const Case cases[] = {
        {"  abc  ", ""},
        {" abcd ", "abcd"},
        {"\tNew Name\n", "New Name"},
        {"\xd8\xb3\xd8\xa7\xd8\xb1\xd8\xa7", "\xd8\xb3\xd8\xa7\xd8\xb1\xd8\xa7"}, // four Farsi letters, eight bytes
        {"\xd8\xb3\xd8\xa7\xd8\xb1", ""},
    };
    Open();
    for (const Case& c : cases) {
        const int before = Sent("ChangeUsernameRequest");
        // Setting the text counts as an edit and brings up the save button, which the click below
        // needs.
        Field()->SetText(c.typed);
        ASSERT_TRUE(Click(ProfileLayout::SaveButtonName)) << c.typed;
        if (c.sent.empty()) {
            EXPECT_EQ(Sent("ChangeUsernameRequest"), before) << c.typed;
            EXPECT_EQ(DialogKey(), "change_username_minlength") << c.typed;
            // Closed before the next row, so that a dialog left open cannot pass for that row's
            // own refusal.
            Services::DialogPopupManager::Instance()->DisablePopup();
        } else {
            ASSERT_EQ(Sent("ChangeUsernameRequest"), before + 1) << c.typed;
            const auto* request = env.sender.Request<Models::ChangeUsernameRequest>(env.sender.Count() - 1);
            // The name is optional in the request; a missing one becomes "", which cannot equal
            // the non-empty name expected in this branch.
            EXPECT_EQ(request->NewUsername.value_or(""), c.sent);
            EXPECT_FALSE(Shown(ProfileLayout::SaveButtonName));
        }
        // Refused or sent, the field ends up holding the trimmed text.
        EXPECT_EQ(Field()->Text(), TrimUsername(c.typed));
    }
}

TEST_F(ProfileTest, EveryUnicodeBlankIsTrimmedFromBothEnds) {
    // Each blank pads a name of four letters (sent without it) and one of three (refused once trimmed).
    const char* blanks[] = {
        " ", "\t", "\n", "\v", "\f", "\r",
        "\xc2\x85",     // U+0085 next line
        "\xc2\xa0",     // U+00A0 no-break space
        "\xe1\x9a\x80", // U+1680 ogham space mark
        "\xe2\x80\x80", // U+2000 en quad
        "\xe2\x80\x85", // U+2005 four-per-em space
        "\xe2\x80\x8a", // U+200A hair space
        "\xe2\x80\xa8", // U+2028 line separator
        "\xe2\x80\xa9", // U+2029 paragraph separator
        "\xe2\x80\xaf", // U+202F narrow no-break space
        "\xe2\x81\x9f", // U+205F medium mathematical space
        "\xe3\x80\x80", // U+3000 ideographic space
    };
    // Unlike the table in the test before, this one keeps the trimmed text for refused names too,
    // so a separate flag says whether a request is expected.
    struct Case {
        std::string typed;
        std::string kept; // what the field holds and, with four characters or more, what is sent
        bool sent;
    };
    std::vector<Case> cases;
    for (const char* blank : blanks) {
        // Made a std::string so that + joins text; two plain character pointers cannot be added.
        const std::string b = blank;
        cases.push_back({b + "abcd" + b, "abcd", true});
        // Two blanks on either side show that trimming repeats until a letter is met. Untrimmed,
        // the name has 2 + 3 + 2 = 7 characters, so a length check made before trimming would let
        // it through.
        cases.push_back({b + b + "abc" + b + b, "abc", false});
    }
    // Blanks inside a name stay; characters that are not blanks stay at the ends; a name of blanks only is empty.
    cases.push_back({"\xc2\xa0" "ab\xc2\xa0" "cd\xe3\x80\x80", "ab\xc2\xa0" "cd", true});
    // Kept, it counts as a character, and 1 + 3 makes four, just enough to be sent. The literal is
    // split because a hex escape would otherwise swallow the a, b and c that follow as further
    // digits.
    cases.push_back({"\xe2\x80\x8b" "abc", "\xe2\x80\x8b" "abc", true}); // U+200B zero-width space is no blank
    // Starts with the same byte as the no-break space, c2, and differs in the second, so a trim
    // that looked at the first byte alone would cut it. As the fourth character it also makes the
    // name long enough.
    cases.push_back({"abc\xc2\xa1", "abc\xc2\xa1", true});                 // U+00A1 inverted exclamation mark
    // Four blanks of one, two and three bytes in a row: untrimmed they would pass the length
    // check, trimmed nothing is left and the name is refused.
    cases.push_back({"\xe3\x80\x80\xc2\xa0 \xe2\x80\xa9", "", false});
    // These two bytes also begin several of the blanks listed above, so the trim must not take an
    // unfinished character for one of them.
    cases.push_back({"abcd\xe2\x80", "abcd\xe2\x80", true}); // a cut-off character at the end is kept as it is

    Open();
    for (const Case& c : cases) {
        // Names the row in a failure message, with bytes that do not print written as escapes,
        // since many rows look alike on screen.
        SCOPED_TRACE(::testing::PrintToString(c.typed));
        const int before = Sent("ChangeUsernameRequest");
        Field()->SetText(c.typed);
        ASSERT_TRUE(Click(ProfileLayout::SaveButtonName));
        // Checked for sent and refused names alike, before the two cases part.
        EXPECT_EQ(Field()->Text(), c.kept);
        if (c.sent) {
            ASSERT_EQ(Sent("ChangeUsernameRequest"), before + 1);
            EXPECT_EQ(env.sender.Request<Models::ChangeUsernameRequest>(env.sender.Count() - 1)->NewUsername.value_or(""), c.kept);
        } else {
            EXPECT_EQ(Sent("ChangeUsernameRequest"), before);
            EXPECT_EQ(DialogKey(), "change_username_minlength");
            // Closes the dialog so that the next refused row has to open its own.
            Services::DialogPopupManager::Instance()->DisablePopup();
        }
    }
}

TEST_F(ProfileTest, EndingAnEditSendsOnlyAChangedName) {
    Open();
    Engine::InputField* field = Field();
    // Leaving the field ends the edit and can send the name without the save button; the first
    // pass leaves it as stored and must send nothing.
    field->Focus();
    field->Unfocus(); // the stored name, unchanged
    EXPECT_EQ(Sent("ChangeUsernameRequest"), 0);
    field->Focus();
    field->AppendText("Ash");
    field->Unfocus();
    ASSERT_EQ(Sent("ChangeUsernameRequest"), 1);
    // "Ash" was added to the "Rowan" still in the field, which also shows that the first,
    // unchanged pass left the text alone.
    EXPECT_EQ(env.sender.Request<Models::ChangeUsernameRequest>(env.sender.Count() - 1)->NewUsername.value_or(""), "RowanAsh");
}

TEST_F(ProfileTest, OnlyAnAcceptedNameIsStored) {
    Open();
    Field()->SetText("Taken");
    Click(ProfileLayout::SaveButtonName);
    Models::ChangeUsernameResponse refused;
    refused.Result = Models::ChangeUsernameResult::IsRepetitive;
    env.sender.Answer(env.sender.Count() - 1, refused);
    EXPECT_EQ(Engine::Preferences::Shared().GetString("Username"), "Rowan");
    EXPECT_EQ(DialogKey(), "change_username_repetitive");
    // The refused name stays in the field, where the player can alter it, while the stored name
    // remains "Rowan".
    EXPECT_EQ(Field()->Text(), "Taken");
    EXPECT_EQ(env.Count(Log::Level::Debug, "<< ChangeUsernameResponse IsRepetitive"), 1);
    Services::DialogPopupManager::Instance()->DisablePopup();

    Field()->SetText("Free Name");
    Click(ProfileLayout::SaveButtonName);
    // A response left at its defaults is an acceptance.
    env.sender.Answer(env.sender.Count() - 1, Models::ChangeUsernameResponse{});
    EXPECT_EQ(Engine::Preferences::Shared().GetString("Username"), "Free Name");
    EXPECT_EQ(DialogKey(), "<none>");
}

TEST_F(ProfileTest, ThePickerListsTheServersAvatarsOnceWithPictureZeroBeyondThePictures) {
    Open();
    ASSERT_TRUE(Click(ProfileLayout::AvatarButtonName));
    world.StepFrame();
    EXPECT_TRUE(Shown(ProfileLayout::PickerName));
    EXPECT_EQ(PictureOf(ProfileLayout::PreviewName), "avatar_1");
    const std::string grid = std::string(ProfileLayout::GridName) + "/";
    EXPECT_EQ(PictureOf(grid + "Avatar 2/Picture"), "avatar_2");
    // ID 9 lies beyond the available sprites, so picture 0 is shown in its place.
    EXPECT_EQ(PictureOf(grid + "Avatar 9/Picture"), "avatar_0");
    ASSERT_TRUE(Click(grid + "Avatar 9"));
    EXPECT_EQ(PictureOf(ProfileLayout::PreviewName), "avatar_0");
    // The picture falls back to 0, but the choice itself keeps the ID 9.
    EXPECT_EQ(env.Count(Log::Level::Debug, "SelectAvatar 9"), 1);

    Find(ProfileLayout::PickerName)->SetActive(false);
    ASSERT_TRUE(Click(ProfileLayout::AvatarButtonName));
    // The grid has one child besides the avatars, so four avatars make 5. Filling the grid again
    // on the second opening would give 9.
    EXPECT_EQ(Find(ProfileLayout::GridName)->ChildCount(), 1u + Account::ServerManager::allAvatars.size());
}

TEST_F(ProfileTest, SavingWithoutATapAsksForAvatarZeroAndOnlyOkChangesIt) {
    Open();
    Click(ProfileLayout::AvatarButtonName);
    world.StepFrame();
    ASSERT_TRUE(Click(ProfileLayout::PickerSaveButtonName));
    // The avatar worn is 1, yet without a tap the request carries 0: opening the picker does not
    // preset the choice that is sent.
    ASSERT_EQ(env.sender.Request<Models::ChangeAvatarRequest>(env.sender.Count() - 1)->AvatarID, 0);
    Models::ChangeAvatarResponse refused;
    refused.Result = Models::ChangeAvatarResult::NotActive;
    env.sender.Answer(env.sender.Count() - 1, refused);
    EXPECT_EQ(Engine::Preferences::Shared().GetInt("PlayerAvatar"), 1);
    // An accepted change closes the picker within a second; after a refusal it must still be open
    // when that time has passed.
    world.StepSeconds(1);
    EXPECT_TRUE(Shown(ProfileLayout::PickerName));

    Click(std::string(ProfileLayout::GridName) + "/Avatar 2");
    Click(ProfileLayout::PickerSaveButtonName);
    env.sender.Answer(env.sender.Count() - 1, Models::ChangeAvatarResponse{});
    EXPECT_EQ(Engine::Preferences::Shared().GetInt("PlayerAvatar"), 2);
    EXPECT_EQ(PictureOf(ProfileLayout::AvatarButtonName), "avatar_2");
    // The picker closes some time after the accepting reply, so the clock is stepped before the
    // check; the profile popup beneath it stays open.
    world.StepSeconds(1);
    EXPECT_FALSE(Shown(ProfileLayout::PickerName));
    EXPECT_TRUE(Shown(ProfileLayout::ProfilePopupName));
}

TEST_F(ProfileTest, ThePickerOutlinesTheChosenAvatarAndDimsOneTheServerRefuses) {
    Open();
    Click(ProfileLayout::AvatarButtonName);
    world.StepFrame();
    const std::string grid = std::string(ProfileLayout::GridName) + "/";
    // Collects the IDs whose outline is visible, in catalogue order, so comparing with a one-entry
    // list also proves that no second avatar is outlined.
    const auto outlined = [&] {
        std::vector<std::string> names;
        for (const char* id : {"0", "1", "2", "9"})
            if (Shown(grid + "Avatar " + id + "/Selection"))
                names.push_back(id);
        return names;
    };
    EXPECT_EQ(outlined(), std::vector<std::string>{"1"}) << "the avatar worn now";
    ASSERT_TRUE(Click(grid + "Avatar 9"));
    EXPECT_EQ(outlined(), std::vector<std::string>{"9"});

    Click(ProfileLayout::PickerSaveButtonName);
    Models::ChangeAvatarResponse refused;
    refused.Result = Models::ChangeAvatarResult::NotActive;
    env.sender.Answer(env.sender.Count() - 1, refused);
    // The tint is read from the picture itself: a refused avatar loses some of its red value,
    // while avatar 2, which was not tried, keeps full white.
    const Engine::Color refusedColor = Find(grid + "Avatar 9/Picture")->GetComponent<Engine::Image>()->GetColor();
    EXPECT_LT(refusedColor.r, 0.8f) << "a refused avatar no longer looks like a choice";
    EXPECT_EQ(Find(grid + "Avatar 2/Picture")->GetComponent<Engine::Image>()->GetColor(), (Engine::Color{1, 1, 1, 1}));
    // After a refusal nothing is outlined; the mark does not go back to avatar 1, the one still
    // worn.
    EXPECT_TRUE(outlined().empty());
}

TEST_F(ProfileTest, TheHeaderShowsTheAvatarOnceTheServerAcceptsIt) {
    // The profile fixture builds no header, so this test adds one to the same canvas; the profile
    // then has to reach it when the avatar changes.
    MenuHeaderLayout::Build(*canvas, {});
    world.StepFrame();
    const std::string headerPicture = std::string(MenuHeaderLayout::AvatarName) + "/Picture";
    ASSERT_EQ(PictureOf(headerPicture), "avatar_1");
    Open();
    Click(ProfileLayout::AvatarButtonName);
    world.StepFrame();

    // Avatar 9 would appear as "avatar_0", so a header that changed too early would be seen to
    // differ from "avatar_1".
    Click(std::string(ProfileLayout::GridName) + "/Avatar 9");
    Click(ProfileLayout::PickerSaveButtonName);
    EXPECT_EQ(PictureOf(headerPicture), "avatar_1") << "changed before the reply";
    Models::ChangeAvatarResponse refused;
    refused.Result = Models::ChangeAvatarResult::NotActive;
    env.sender.Answer(env.sender.Count() - 1, refused);
    EXPECT_EQ(PictureOf(headerPicture), "avatar_1");

    Click(std::string(ProfileLayout::GridName) + "/Avatar 2");
    Click(ProfileLayout::PickerSaveButtonName);
    env.sender.Answer(env.sender.Count() - 1, Models::ChangeAvatarResponse{});
    EXPECT_EQ(PictureOf(headerPicture), "avatar_2");
    EXPECT_TRUE(Shown(MenuHeaderLayout::AvatarName));
}

TEST_F(ProfileTest, FailedRequestsAreOnlyLogged) {
    Open();
    // Index 0 is the statistics request sent by opening the profile; the failure further down is
    // that of the newest request, the avatar change.
    env.sender.Fail(0);
    EXPECT_EQ(env.Count(Log::Level::Debug, "XX GetProfileResponse FAIL"), 1);
    Click(ProfileLayout::AvatarButtonName);
    Click(ProfileLayout::PickerSaveButtonName);
    env.sender.Fail(env.sender.Count() - 1);
    EXPECT_EQ(env.Count(Log::Level::Debug, "XX ChangeAvatarResponse FAIL"), 1);
    // A failed request counts as no answer, so the stored avatar stays as it was.
    EXPECT_EQ(Engine::Preferences::Shared().GetInt("PlayerAvatar"), 1);
}

} // namespace
} // namespace Quillmere::Menu::Testing
