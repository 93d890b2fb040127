/*
 * Builds the seats a match starts with and writes its outcome back to the accounts. AskSeat and
 * StoreResult wrap SeatFor and Record and call back before they return. A player's seat and a
 * computer's both start from SeatWithBooster and differ in where the name, avatar and trophies
 * come from. The booster unit is merely checked at the start; Record takes it away afterwards if
 * the result says it was lost.
 */
#include "server/MatchLedger.h"

#include "server/ServerLog.h"
#include "server/Database.h"
#include "server/Transaction.h"
#include "server/match/MatchRecords.h"

#include <fmt/format.h>

#include <algorithm>

namespace Quillmere::Server {

MatchLedger::MatchLedger(AccountBook& accountBook) : book(accountBook) {}

void MatchLedger::AskSeat(int playerId, int boosterId, SeatAnswer answer) {
    answer(SeatFor(playerId, boosterId));
}

void MatchLedger::StoreResult(const MatchResult& result, StoredAnswer then) {
    then(Record(result));
}

MatchPlayerConfig MatchLedger::SeatWithBooster(const Models::MenuBooster& booster) const {
    MatchPlayerConfig seat;
    seat.BoosterID = booster.Id;
    seat.Booster = MatchRecords::ToBoosterEffect(booster.Type);
    // Without gameplay properties the two dice values keep the defaults of the seat.
    if (booster.GameplayProperties) {
        seat.BoosterDiceNumber = booster.GameplayProperties->DiceNumber;
        seat.BoosterRequiredDicesToFill = booster.GameplayProperties->RequiredDicesToFill;
    }
    return seat;
}

std::optional<MatchPlayerConfig> MatchLedger::SeatFor(int playerId, int boosterId) {
    // The catalogue is asked first, so an unknown or switched-off booster costs no account read.
    const Models::MenuBooster* booster = book.Data().FindBooster(boosterId);
    if (!booster || !booster->IsActive)
        return std::nullopt;
    std::optional<Account> account = book.Read(playerId);
    if (!account)
        return std::nullopt;
    const HeldBooster* held = account->FindBooster(boosterId);
    if (!held || held->Amount <= 0)
        return std::nullopt;
    MatchPlayerConfig seat = SeatWithBooster(*booster);
    seat.PlayerID = playerId;
    seat.Username = account->Username;
    seat.Avatar = account->AvatarId;
    seat.Trophy = account->Trophies;
    return seat;
}

MatchPlayerConfig MatchLedger::BotSeatFor(const MatchPlayerConfig& opponent, std::mt19937_64& random) const {
    const Catalogue& catalogue = book.Data();
    std::vector<const Models::MenuBooster*> boosters;
    for (const Models::MenuBooster& booster : catalogue.Boosters)
        if (booster.IsActive)
            boosters.push_back(&booster);
    std::vector<int> avatars;
    for (const AvatarEntry& avatar : catalogue.Avatars)
        if (avatar.Active)
            avatars.push_back(avatar.Id);

    MatchPlayerConfig seat;
    // Each draw in this method is guarded by an empty check, because size() - 1 would wrap around
    // to a huge upper bound. Without an active booster the seat keeps its defaults.
    if (!boosters.empty())
        seat = SeatWithBooster(*boosters[std::uniform_int_distribution<std::size_t>(0, boosters.size() - 1)(random)]);
    // Zero is the id that Record passes over, so a computer opponent never reaches an account.
    seat.PlayerID = 0;
    seat.IsBot = true;
    seat.Username = catalogue.BotNames.empty()
                        ? std::string("Bot")
                        : catalogue.BotNames[std::uniform_int_distribution<std::size_t>(0, catalogue.BotNames.size() - 1)(random)];
    seat.Avatar = avatars.empty() ? 0 : avatars[std::uniform_int_distribution<std::size_t>(0, avatars.size() - 1)(random)];
    // With 500 trophies the opponent gets 460 to 540; with 15, a draw of -40 ends at 0 rather than
    // -25.
    seat.Trophy = std::max(0, opponent.Trophy + std::uniform_int_distribution<int>(-40, 40)(random));
    return seat;
}

bool MatchLedger::Record(const MatchResult& result) {
    Transaction transaction = book.Db().Begin();
    if (!transaction.IsOpen())
        return false;
    for (const MatchSeatResult& seat : result.Seats) {
        if (seat.PlayerID == 0)
            continue;
        // The loaded state stays untouched beside the working copy, since Save takes both the old
        // and the new one.
        const std::optional<Account> loaded = book.Store().Load(seat.PlayerID);
        std::optional<Account> account = loaded;
        if (!account) {
            ServerLog::Error(fmt::format("The result of player {} has no account to go to", seat.PlayerID));
            // A missing account does not stop the other player's result from being stored.
            continue;
        }
        book.Refresh(*account);
        // A loss stops at zero: 10 trophies with a delta of -25 become 0. The highest value is
        // compared after the change, so a win can raise it in the same step.
        account->Trophies = std::max(0, account->Trophies + seat.TrophyDelta);
        account->HighestTrophies = std::max(account->HighestTrophies, account->Trophies);
        AccountBook::AddCoins(*account, seat.CoinDelta);
        account->Games += 1;
        switch (seat.Outcome) {
        case SeatOutcome::Win:
            account->Wins += 1;
            account->WinStreak += 1;
            account->MaxWinStreak = std::max(account->MaxWinStreak, account->WinStreak);
            break;
        case SeatOutcome::Lose:
            account->Losses += 1;
            account->WinStreak = 0;
            break;
        case SeatOutcome::Draw:
            account->Draws += 1;
            account->WinStreak = 0;
            break;
        }
        // The lost unit is taken from the stock held now, which may have changed since the seat
        // was given, hence the lookup and the floor at zero.
        if (seat.BoosterLost)
            if (HeldBooster* held = account->FindBooster(*seat.BoosterLost))
                held->Amount = std::max(0, held->Amount - 1);
        book.Refresh(*account);
        // Leaves before the commit, which covers both seats together.
        if (!book.Store().Save(*loaded, *account))
            return false;
    }
    return transaction.Commit();
}

} // namespace Quillmere::Server
