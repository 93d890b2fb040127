#include "server/AccountService.h"

#include "server/ClientText.h"
#include "server/ServerLog.h"
#include "server/Database.h"
#include "server/InvalidReply.h"
#include "server/ServerDateTime.h"
#include "server/Transaction.h"
#include "server/Utf8.h"
#include "server/VersionCheck.h"

#include <fmt/format.h>

#include <algorithm>

namespace Quillmere::Server {
namespace {

// A fixed ASCII set, so trimming does not depend on the locale and never cuts into a multi-byte
// UTF-8 character.
bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Text made of blanks alone comes back empty.
std::string Trim(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsSpace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && IsSpace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// The number of characters of well-formed UTF-8 without control characters or characters that steer the text's
// direction; empty otherwise.
std::optional<std::size_t> CountPrintableCharacters(std::string_view text) {
    std::size_t count = 0;
    while (!text.empty()) {
        const std::optional<Utf8::CodePoint> point = Utf8::CodePointAt(text);
        if (!point || ClientText::IsControlCharacter(point->Code) || ClientText::IsBidiControl(point->Code))
            return std::nullopt;
        text.remove_prefix(point->Length);
        ++count;
    }
    return count;
}

DeviceFacts FactsOf(const Models::AuthenticateRequest& request) {
    // A text the client did not send is kept as an empty one.
    DeviceFacts facts;
    facts.Market = static_cast<int>(request.Market);
    // The texts are only kept for support; overly long ones are cut rather than refused.
    const auto cut = [](const std::optional<std::string>& text) { return text.value_or("").substr(0, 200); };
    facts.AppVersion = cut(request.AppVersion);
    facts.DeviceName = cut(request.DeviceName);
    facts.DeviceModel = cut(request.DeviceModel);
    facts.DeviceOS = cut(request.DeviceOS);
    facts.Country = cut(request.Country);
    return facts;
}

Models::AuthenticateResponseResult ResultFor(VersionOutcome outcome) {
    switch (outcome) {
    case VersionOutcome::Force: return Models::AuthenticateResponseResult::ForceUpdate;
    case VersionOutcome::Recommended: return Models::AuthenticateResponseResult::NewerVersionAvailable;
    case VersionOutcome::Auto:
    // Auto has no result of its own and is reported as OK.
    case VersionOutcome::Ok: break;
    }
    return Models::AuthenticateResponseResult::OK;
}

} // namespace

AccountService::AccountService(AccountBook& accountBook)
    : book(accountBook), creationLimit(accountBook.Options().NewAccountsPerAddressPerMinute) {}

std::optional<std::string> AccountService::CleanUsername(const std::string& name) {
    std::string trimmed = Trim(name);
    // Measured after trimming, so blanks at the ends do not count towards the minimum; blanks
    // inside the name stay.
    const std::optional<std::size_t> length = CountPrintableCharacters(trimmed);
    if (!length || *length < MinUsernameLength || *length > MaxUsernameLength)
        return std::nullopt;
    return trimmed;
}

std::optional<std::string> AccountService::CleanEmail(const std::string& email) {
    std::string cleaned = Trim(email);
    std::transform(cleaned.begin(), cleaned.end(), cleaned.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    const std::size_t at = cleaned.find('@');
    if (cleaned.size() > 254 || at == std::string::npos || at == 0 || at + 1 == cleaned.size() ||
        cleaned.find('@', at + 1) != std::string::npos || cleaned.find('.', at) == std::string::npos)
        return std::nullopt;
    // Blanks inside the address survive trimming and are refused here; bytes from 0x80 up are
    // accepted.
    for (unsigned char c : cleaned)
        if (c <= ' ' || c == 0x7f)
            return std::nullopt;
    return cleaned;
}

Models::GeneralConfigs AccountService::BuildGeneralConfigs() const {
    const Catalogue& catalogue = book.Data();
    const ServerOptions& options = book.Options();
    Models::GeneralConfigs configs;
    configs.AdNetworksInOrder = catalogue.AdNetworkOrder;
    std::vector<Models::Avatar> avatars;
    for (const AvatarEntry& avatar : catalogue.Avatars)
        avatars.push_back(Models::Avatar{avatar.Id});
    configs.Avatars = std::move(avatars);
    Models::CheckInternetConnection check;
    check.PingTimeoutMilliseconds = options.PingTimeoutMilliseconds;
    if (!options.PingTargets.empty())
        check.IPs = options.PingTargets;
    else
        check.IPs = std::vector<std::string>{IsLoopbackBind(options) ? std::string("127.0.0.1") : AdvertisedHost(options)};
    configs.CheckInternetConnection = std::move(check);
    return configs;
}

AuthenticationOutcome AccountService::Authenticate(const Models::AuthenticateRequest& request,
                                                  const std::string& address) {
    AuthenticationOutcome outcome;
    if (!request.DeviceID || request.DeviceID->empty() || request.DeviceID->size() > MaxDeviceIdBytes) {
        outcome.Response = InvalidReply<Models::AuthenticateResponse>();
        return outcome;
    }
    const std::string& deviceId = *request.DeviceID;
    const UnixSeconds now = book.Now();

    std::optional<Account> account;
    {
        Transaction transaction = book.Db().Begin();
        std::optional<int> playerId = transaction.IsOpen() ? book.Store().FindPlayerByDevice(deviceId) : std::nullopt;
        if (transaction.IsOpen() && !playerId) {
            const AccountCreationLimit::Verdict verdict = creationLimit.TryCreate(address, now);
            if (verdict != AccountCreationLimit::Verdict::Allowed) {
                if (verdict == AccountCreationLimit::Verdict::RefusedFirst)
                    ServerLog::Warning(fmt::format("New accounts from {} refused: more than {} a minute", address,
                                                   book.Options().NewAccountsPerAddressPerMinute));
                outcome.Response = InvalidReply<Models::AuthenticateResponse>();
                return outcome;
            }
            Account fresh = book.Fresh();
            book.Refresh(fresh);
            playerId = book.Store().Create(fresh);
            if (playerId) {
                ServerLog::Debug(fmt::format("New player {} for device {}", *playerId, deviceId));
                account = std::move(fresh);
            }
        } else if (playerId) {
            const std::optional<Account> loaded = book.Store().Load(*playerId);
            if (loaded) {
                account = *loaded;
                book.Refresh(*account);
                if (!book.Store().Save(*loaded, *account))
                    account.reset();
            }
        }
        if (account && (!book.Store().BindDevice(deviceId, account->PlayerId, FactsOf(request), now) ||
                        !transaction.Commit()))
            account.reset();
    }
    if (!account) {
        ServerLog::Error("Authentication could not be stored for device " + deviceId);
        outcome.Response = InvalidReply<Models::AuthenticateResponse>();
        return outcome;
    }

    const VersionOutcome version = CheckVersion(book.Options(), request.AppVersion.value_or(""));
    Models::AuthenticateResponse& response = outcome.Response;
    response.Result = ResultFor(version);
    response.PlayerData = Models::PlayerDataAfterAuthenticate{account->PlayerId, account->Username, account->Email,
                                                              account->AvatarId, account->Coins, account->Trophies};
    response.GeneralConfigs = BuildGeneralConfigs();
    response.ServerCurrentDateTimeString = ServerDateTime::Format(now);
    response.VersionCheckMessages = book.Data().VersionMessages;
    // A version that must update can only open the store; it does not get to play.
    if (version != VersionOutcome::Force)
        outcome.PlayerId = account->PlayerId;
    return outcome;
}

// Applies the same id limits as Authenticate, but never creates a player: an unknown device gives
// an empty result.
std::optional<int> AccountService::FindDevicePlayer(const std::optional<std::string>& deviceId) {
    if (!deviceId || deviceId->empty() || deviceId->size() > MaxDeviceIdBytes)
        return std::nullopt;
    return book.Store().FindPlayerByDevice(*deviceId);
}

GoogleLinkOutcome AccountService::LoginWithGoogle(int playerId, const std::string& deviceId,
                                                  const Models::LoginWithGoogleRequest& request) {
    GoogleLinkOutcome outcome;
    const std::optional<std::string> email = CleanEmail(request.Email.value_or(""));
    if (!email || deviceId.empty()) {
        outcome.Response = InvalidReply<Models::LoginWithGoogleResponse>();
        return outcome;
    }
    Transaction transaction = book.Db().Begin();
    if (!transaction.IsOpen()) {
        outcome.Response = InvalidReply<Models::LoginWithGoogleResponse>();
        return outcome;
    }
    // Decides between two cases. An address held by another player moves this device to that
    // player; a free address, or one this player already holds, is written to the player's own
    // account.
    const std::optional<int> owner = book.Store().FindPlayerByEmail(*email);
    bool stored = false;
    if (owner && *owner != playerId) {
        // The address belongs to an older account: this device plays that account from now on.
        Statement facts = book.Db().Prepare(
            "UPDATE devices SET player_id = ?2 WHERE device_id = ?1");
        // If player 7 links an address held by player 3, the device row now names 3 and the
        // outcome carries 3. Account 7 is not changed and nothing is merged from it.
        facts.Bind(1, std::string_view(deviceId)).Bind(2, std::int64_t{*owner});
        stored = facts.Run();
        outcome.Response.Result = Models::LoginWithGoogleResponseResult::PlayerDeviceIDChanged;
        outcome.PlayerId = *owner;
    } else if (const std::optional<Account> loaded = book.Store().Load(playerId)) {
        Account account = *loaded;
        // Replaces an address linked earlier.
        account.Email = *email;
        stored = book.Store().Save(*loaded, account);
        outcome.Response.Result = Models::LoginWithGoogleResponseResult::EmailSetForThisUser;
        outcome.PlayerId = playerId;
    }
    if (!stored || !transaction.Commit()) {
        // Result and PlayerId were filled in before the commit, so the whole outcome is cleared;
        // otherwise a failed link could still hand out the other account's id. An account that did
        // not load also ends here, with stored still false.
        outcome = GoogleLinkOutcome{};
        outcome.Response = InvalidReply<Models::LoginWithGoogleResponse>();
    }
    return outcome;
}

Models::GetProfileResponse AccountService::GetProfile(int playerId) {
    std::optional<Account> account = book.Read(playerId);
    if (!account)
        return InvalidReply<Models::GetProfileResponse>();
    Models::GetProfileResponse response;
    // Draws are not sent, so the games can outnumber wins and losses together.
    response.GamesCount = account->Games;
    response.WinCount = account->Wins;
    response.LoseCount = account->Losses;
    response.WinStreak = account->WinStreak;
    response.MaxWinStreak = account->MaxWinStreak;
    // Counts started periods of 86400 seconds since creation, not calendar dates: 90000 seconds
    // give 1 + 1 = 2, and a new account is on day 1. The max keeps a clock behind CreatedAt from
    // giving less than 1.
    response.DaysInGame = static_cast<int>(std::max<UnixSeconds>(0, book.Now() - account->CreatedAt) / 86400) + 1;
    response.HighestTrophy = account->HighestTrophies;
    return response;
}

Models::ChangeUsernameResponse AccountService::ChangeUsername(int playerId,
                                                              const Models::ChangeUsernameRequest& request) {
    const std::optional<std::string> name = CleanUsername(request.NewUsername.value_or(""));
    if (!name)
        return InvalidReply<Models::ChangeUsernameResponse>();
    Models::ChangeUsernameResponse response;
    const bool stored = book.Change(playerId, [&](Account& account) {
        // Looked up inside the change, so the check and the save belong to the same transaction.
        const std::optional<int> holder = book.Store().FindPlayerByUsername(*name);
        // A player may send the name they already have and gets OK.
        if (holder && *holder != playerId) {
            response.Result = Models::ChangeUsernameResult::IsRepetitive;
            // Leaves the name as it was, but Change still saves the refresh and returns true, so
            // the client receives IsRepetitive and not an invalid reply.
            return;
        }
        account.Username = *name;
        response.Result = Models::ChangeUsernameResult::OK;
    });
    // Result may already say OK when saving fails, so the response is used only if the change was
    // stored.
    return stored ? response : InvalidReply<Models::ChangeUsernameResponse>();
}

Models::ChangeAvatarResponse AccountService::ChangeAvatar(int playerId, const Models::ChangeAvatarRequest& request) {
    Models::ChangeAvatarResponse response;
    const bool active = book.Data().IsAvatarActive(request.AvatarID);
    // Run even for an inactive avatar, so an unknown player gets an invalid reply before NotActive
    // is considered.
    const bool stored = book.Change(playerId, [&](Account& account) {
        if (active)
            account.AvatarId = request.AvatarID;
    });
    if (!stored)
        return InvalidReply<Models::ChangeAvatarResponse>();
    response.Result = active ? Models::ChangeAvatarResult::OK : Models::ChangeAvatarResult::NotActive;
    return response;
}

Models::GetLeaderboardsResponse AccountService::GetLeaderboards(int playerId) {
    // Read straight from the store, without a refresh; a player without a rank gets no leaderboard
    // at all.
    const std::optional<int> rank = book.Store().RankOf(playerId);
    if (!rank)
        return InvalidReply<Models::GetLeaderboardsResponse>();
    Models::PlayersLeaderboard board;
    std::vector<Models::LeaderboardPlayerInfo> players;
    int position = 1;
    // Places follow the order of the rows, so players with equal trophies still get different
    // numbers.
    for (const LeaderboardRow& row : book.Store().TopByTrophies(LeaderboardSize))
        players.push_back(Models::LeaderboardPlayerInfo{position++, row.PlayerId, row.Username, row.AvatarId, row.Trophies});
    board.Players = std::move(players);
    // Comes from its own query, so it is filled in even when the player is not among the listed
    // rows.
    board.YourRank = std::to_string(*rank);
    Models::GetLeaderboardsResponse response;
    response.GlobalLeaderboard = std::move(board);
    return response;
}

} // namespace Quillmere::Server
