// Identity by device, version answers, names, avatars, the Google link, the leaderboard and the profile.

#include "tests/server/MetaGameFixture.h"

namespace Quillmere::Server::Testing {
namespace {

using Models::RequestValidityState;

// Adds a short way to authenticate to the shared fixture. The parameterised classes below derive
// from it, so their cases use the same helper.
class AccountServiceTest : public MetaGameFixture {
protected:
    // The device id is optional so that a request without one can be sent as well as an empty one.
    AuthenticationOutcome Authenticate(const std::optional<std::string>& deviceId, const std::string& version = "1.0.0") {
        Models::AuthenticateRequest request;
        request.DeviceID = deviceId;
        request.AppVersion = version;
        return accounts->Authenticate(request, "127.0.0.1");
    }
};

TEST_F(AccountServiceTest, TheSameDeviceIsTheSamePlayer) {
    const AuthenticationOutcome first = Authenticate("device-a");
    const AuthenticationOutcome again = Authenticate("device-a");
    const AuthenticationOutcome other = Authenticate("device-b");
    // Stops the test here if an id is absent, because the lines below dereference all three.
    ASSERT_TRUE(first.PlayerId && again.PlayerId && other.PlayerId);
    EXPECT_EQ(*first.PlayerId, *again.PlayerId);
    EXPECT_NE(*first.PlayerId, *other.PlayerId);
    EXPECT_GT(*first.PlayerId, 0) << "0 is the computer opponent's id";

    const Models::AuthenticateResponse& response = first.Response;
    EXPECT_EQ(response.Result, Models::AuthenticateResponseResult::OK);
    EXPECT_EQ(response.PlayerData->PlayerID, *first.PlayerId);
    EXPECT_EQ(response.PlayerData->Coin, 500);
    EXPECT_FALSE(response.PlayerData->Email.has_value());
    // The fields run year, month, day, hour, minute, second, padded with zeros. The exact match
    // relies on the fixture's controlled clock.
    EXPECT_EQ(response.ServerCurrentDateTimeString, "2030,01,10,12,00,00");
    EXPECT_EQ(response.GeneralConfigs->CheckInternetConnection->IPs, std::vector<std::string>{"127.0.0.1"});
    EXPECT_EQ(response.GeneralConfigs->Avatars->size(), catalogue.Avatars.size());
    EXPECT_EQ(response.GeneralConfigs->AdNetworksInOrder->size(), 3u);
    // The Farsi texts are Persian script (Arabic block), not transliteration.
    EXPECT_NE(response.VersionCheckMessages->ForceUpdateMessageFa->find("\xD9\x86"), std::string::npos);
    EXPECT_NE(response.VersionCheckMessages->RecommendedUpdateMessageEn->find("Update"), std::string::npos);
}

// Covers a missing id, an empty one and one of 129 characters. Each must be refused without giving
// the caller a player.
TEST_F(AccountServiceTest, MalformedDeviceIdsAreRefused) {
    for (const std::optional<std::string>& id :
         {std::optional<std::string>{}, std::optional<std::string>{""}, std::optional<std::string>{std::string(129, 'x')}}) {
        const AuthenticationOutcome outcome = Authenticate(id);
        EXPECT_EQ(outcome.Response.RequestValidityState, RequestValidityState::Invalid);
        EXPECT_FALSE(outcome.PlayerId);
    }
    // The refusals must come before anything is stored: a single account made along the way would
    // raise this count.
    EXPECT_EQ(book->Store().PlayerCount(), 0);
}

// One row of the version table: the server's setting, its two version limits, the version the
// client reports, and the answer expected. Ok, Recommended and Force fix the answer, while Auto
// compares the client's version with the limits.
struct VersionCase {
    VersionOutcome Setting;
    const char* Minimum;
    const char* Latest;
    const char* AppVersion;
    Models::AuthenticateResponseResult Result;
    // Tells whether the outcome carries a player id. A forced update withholds it, though the
    // reply still contains the player's data.
    bool MayPlay;
};

// Uses WithParamInterface since the fixture already brings in the test base class. TestWithParam
// would add a second one and make its members ambiguous.
class VersionAnswerTest : public AccountServiceTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionAnswerTest, AnswersByTheSettingOrTheVersionPair) {
    const VersionCase& c = GetParam();
    // The options are changed after the fixture has built its services, so the service has to look
    // at them when a request comes in, not keep answers worked out earlier.
    options.Version = c.Setting;
    options.MinimumVersion = c.Minimum;
    options.LatestVersion = c.Latest;
    const AuthenticationOutcome outcome = Authenticate("version-device", c.AppVersion);
    EXPECT_EQ(outcome.Response.Result, c.Result);
    EXPECT_EQ(outcome.PlayerId.has_value(), c.MayPlay);
    EXPECT_TRUE(outcome.Response.PlayerData.has_value()) << "the update popup continues with the same reply";
}

using AuthResult = Models::AuthenticateResponseResult;
// The Auto rows compare versions number by number. With latest 1.10, version 1.9 is older because
// 9 is less than 10, although as text it would sort later. 1.1.9 lies below the minimum 1.2 and is
// forced to update. 1.10.0 equals 1.10, so a missing part counts as zero. Empty limits restrict
// nothing, so even 0.0.1 passes. In the first row the Ok setting overrides limits of 9.0.
INSTANTIATE_TEST_SUITE_P(Cases, VersionAnswerTest,
                         ::testing::Values(VersionCase{VersionOutcome::Ok, "9.0", "9.0", "1.0", AuthResult::OK, true},
                                           VersionCase{VersionOutcome::Recommended, "", "", "1.0",
                                                       AuthResult::NewerVersionAvailable, true},
                                           VersionCase{VersionOutcome::Force, "", "", "1.0", AuthResult::ForceUpdate, false},
                                           VersionCase{VersionOutcome::Auto, "", "", "0.0.1", AuthResult::OK, true},
                                           VersionCase{VersionOutcome::Auto, "1.2", "1.10", "1.9",
                                                       AuthResult::NewerVersionAvailable, true},
                                           VersionCase{VersionOutcome::Auto, "1.2", "1.10", "1.1.9", AuthResult::ForceUpdate,
                                                       false},
                                           VersionCase{VersionOutcome::Auto, "1.2", "1.10", "1.10.0", AuthResult::OK, true}));

// One requested name with the answer expected and the name the account must hold afterwards.
struct NameCase {
    const char* Name;
    const char* Requested;
    RequestValidityState Validity;
    // Compared only when the request is valid. In the invalid rows the value is a placeholder.
    Models::ChangeUsernameResult Result;
    const char* Stored;  // the name afterwards
};

class UsernameTest : public AccountServiceTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(UsernameTest, NamesAreTrimmedCheckedAndUnique) {
    const NameCase& c = GetParam();
    // The second account exists to own the name "Taken", so that uniqueness can be tested against
    // somebody else.
    const int other = NewPlayer("name-other");
    const int player = NewPlayer("name-player");
    Edit(other, [](Account& account) { account.Username = "Taken"; });
    // A known starting name lets a refused request be recognised: the account must still be called
    // "Mine".
    Edit(player, [](Account& account) { account.Username = "Mine"; });

    Models::ChangeUsernameRequest request;
    request.NewUsername = std::string(c.Requested);
    const Models::ChangeUsernameResponse response = accounts->ChangeUsername(player, request);
    EXPECT_EQ(response.RequestValidityState, c.Validity);
    if (c.Validity == RequestValidityState::Valid) {
        EXPECT_EQ(response.Result, c.Result);
    }
    EXPECT_EQ(Load(player).Username, c.Stored);
}

using NameResult = Models::ChangeUsernameResult;
// Length is judged after trimming: "  abcd " leaves four characters and passes, "  abc  " leaves
// three and fails. Twenty letters are accepted and twenty-one refused. "tAKEN" collides with
// "Taken" because uniqueness ignores case, yet a player asking for the name they already have is
// not in conflict with themselves. The control character row splits its literal since a hex escape
// would otherwise swallow the letters "cd" as more digits. The SQL row has 19 characters, so it
// fits the limit and must be stored exactly as typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsernameTest,
    ::testing::Values(NameCase{"Trimmed", "  abcd ", RequestValidityState::Valid, NameResult::OK, "abcd"},
                      NameCase{"TooShortAfterTrim", "  abc  ", RequestValidityState::Invalid, NameResult::OK, "Mine"},
                      NameCase{"Persian", "رستم دستان", RequestValidityState::Valid, NameResult::OK, "رستم دستان"},
                      NameCase{"LongestAllowed", "abcdefghijklmnopqrst", RequestValidityState::Valid, NameResult::OK,
                               "abcdefghijklmnopqrst"},
                      NameCase{"TooLong", "abcdefghijklmnopqrstu", RequestValidityState::Invalid, NameResult::OK, "Mine"},
                      NameCase{"TakenOtherCase", "tAKEN", RequestValidityState::Valid, NameResult::IsRepetitive, "Mine"},
                      NameCase{"OwnNameAgain", "Mine", RequestValidityState::Valid, NameResult::OK, "Mine"},
                      NameCase{"ControlCharacter", "ab\x01" "cd", RequestValidityState::Invalid, NameResult::OK, "Mine"},
                      // Characters that steer the direction would turn the rest of a leaderboard row around.
                      NameCase{"RightToLeftOverride", "ab\u202E" "cdef", RequestValidityState::Invalid, NameResult::OK,
                               "Mine"},
                      NameCase{"LeftToRightEmbedding", "ab\u202A" "cd", RequestValidityState::Invalid, NameResult::OK,
                               "Mine"},
                      NameCase{"RightToLeftIsolate", "ab\u2067" "cd", RequestValidityState::Invalid, NameResult::OK,
                               "Mine"},
                      NameCase{"RightToLeftMark", "abcd\u200F", RequestValidityState::Invalid, NameResult::OK, "Mine"},
                      NameCase{"ArabicLetterMark", "\u061C" "abcd", RequestValidityState::Invalid, NameResult::OK,
                               "Mine"},
                      // The zero-width non-joiner belongs to Persian spelling and stays allowed.
                      NameCase{"PersianWithNonJoiner", "می\u200Cخواهم", RequestValidityState::Valid, NameResult::OK,
                               "می\u200Cخواهم"},
                      NameCase{"BrokenUtf8", "abc\xC3", RequestValidityState::Invalid, NameResult::OK, "Mine"},
                      NameCase{"SqlIsJustText", "x');DROP TABLE p;--", RequestValidityState::Valid,
                               NameResult::OK, "x');DROP TABLE p;--"},
                      NameCase{"QuoteIsJustText", "o'neil", RequestValidityState::Valid, NameResult::OK, "o'neil"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

TEST_F(AccountServiceTest, OnlyActiveAvatarsCanBeChosen) {
    const int player = NewPlayer("avatar-device");
    // Returns just the result, so each line below reads as one id and its answer.
    const auto change = [&](int id) {
        Models::ChangeAvatarRequest request;
        request.AvatarID = id;
        return accounts->ChangeAvatar(player, request).Result;
    };
    EXPECT_EQ(change(3), Models::ChangeAvatarResult::OK);
    EXPECT_EQ(change(10), Models::ChangeAvatarResult::NotActive);
    EXPECT_EQ(change(-1), Models::ChangeAvatarResult::NotActive);
    EXPECT_EQ(change(99), Models::ChangeAvatarResult::NotActive);
    // The three refused requests came after the accepted one, so a refusal that still wrote its id
    // would be caught here.
    EXPECT_EQ(Load(player).AvatarId, 3);
}

TEST_F(AccountServiceTest, GoogleLinkStoresTheAddressOrMovesTheDevice) {
    const int first = NewPlayer("phone");
    // An unusual balance marks the first account. Seeing 1234 later in the tablet's reply shows
    // which account it was given.
    Edit(first, [](Account& account) { account.Coins = 1234; });
    Models::LoginWithGoogleRequest request;
    // Spaces and capitals are there on purpose: the address must be stored trimmed and in lower
    // case, or the tablet's plain spelling below would not match it.
    request.Email = "  Player@Example.com ";
    GoogleLinkOutcome linked = accounts->LoginWithGoogle(first, "phone", request);
    EXPECT_EQ(linked.Response.Result, Models::LoginWithGoogleResponseResult::EmailSetForThisUser);
    EXPECT_EQ(Load(first).Email, "player@example.com");
    // Linking the same address to the same player again is not a conflict and gives the same
    // answer.
    EXPECT_EQ(accounts->LoginWithGoogle(first, "phone", request).Response.Result,
              Models::LoginWithGoogleResponseResult::EmailSetForThisUser);

    // A second device signs in with the same address: it now plays the first account.
    const int second = NewPlayer("tablet");
    request.Email = "player@example.com";
    GoogleLinkOutcome moved = accounts->LoginWithGoogle(second, "tablet", request);
    EXPECT_EQ(moved.Response.Result, Models::LoginWithGoogleResponseResult::PlayerDeviceIDChanged);
    // The outcome names the first player even though the call was made for the second, so the
    // caller can tell which account the device now belongs to.
    EXPECT_EQ(moved.PlayerId, first);
    // A fresh authentication shows the move was stored with the device, not just reported in the
    // reply.
    const AuthenticationOutcome again = Authenticate("tablet");
    EXPECT_EQ(again.PlayerId, first);
    EXPECT_EQ(again.Response.PlayerData->Coin, 1234);
    EXPECT_EQ(again.Response.PlayerData->Email, "player@example.com");

    // In turn: empty, no at sign, nothing before it, nothing after it, two of them, a space
    // inside, and a domain without a dot.
    for (const char* bad : {"", "no-at-sign", "@example.com", "a@", "a@b@c.com", "a b@c.com", "a@nodot"}) {
        request.Email = std::string(bad);
        EXPECT_EQ(accounts->LoginWithGoogle(second, "tablet", request).Response.RequestValidityState,
                  RequestValidityState::Invalid)
            << bad;
    }
}

TEST_F(AccountServiceTest, LeaderboardOrdersByTrophiesThenAge) {
    std::vector<int> players;
    // Players 0 and 2 tie at 100 trophies and the one created first goes ahead. The order is
    // therefore 1, 0, 2, 3.
    const int trophies[] = {100, 300, 100, 0};
    for (int i = 0; i < 4; ++i) {
        players.push_back(NewPlayer("board-" + std::to_string(i)));
        Edit(players.back(), [&](Account& account) { account.Trophies = trophies[i]; });
    }
    const Models::GetLeaderboardsResponse response = accounts->GetLeaderboards(players[2]);
    const auto& rows = *response.GlobalLeaderboard->Players;
    ASSERT_EQ(rows.size(), 4u);
    const int expected[] = {players[1], players[0], players[2], players[3]};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].PlayerID, expected[i]);
        // Ranks follow the row position, so the tied players get 2 and 3 and do not share a place.
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].Rank, i + 1);
    }
    EXPECT_EQ(rows[0].Score, 300);
    // The request came from player 2, who is third after losing the tie. The player's own rank is
    // sent as text, unlike the number in each row.
    EXPECT_EQ(response.GlobalLeaderboard->YourRank, "3");
}

TEST_F(AccountServiceTest, LeaderboardListsTheTopFiftyAndStillRanksTheRest) {
    int last = 0;
    for (int i = 0; i < 55; ++i) {
        last = NewPlayer("many-" + std::to_string(i));
        // Trophies fall from 1000 to 946, so the last player created has the fewest. That player's
        // rank of 55 lies beyond the 50 rows listed and has to be worked out apart from them.
        Edit(last, [&](Account& account) { account.Trophies = 1000 - i; });
    }
    const Models::GetLeaderboardsResponse response = accounts->GetLeaderboards(last);
    EXPECT_EQ(response.GlobalLeaderboard->Players->size(), 50u);
    EXPECT_EQ(response.GlobalLeaderboard->YourRank, "55");
}

TEST_F(AccountServiceTest, ProfileCountsDaysFromTheFirstOne) {
    const int player = NewPlayer("profile-device");
    EXPECT_EQ(accounts->GetProfile(player).DaysInGame, 1);
    // Three full days and ten seconds later it is day 4, because the first day already counts as
    // 1.
    clock.Advance(3 * 86400 + 10);
    EXPECT_EQ(accounts->GetProfile(player).DaysInGame, 4);
    // An id without an account is answered as an invalid request.
    EXPECT_EQ(accounts->GetProfile(9999).RequestValidityState, RequestValidityState::Invalid);
}

} // namespace
} // namespace Quillmere::Server::Testing
