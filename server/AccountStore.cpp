/*
 * Keeps player accounts in four SQL tables: the players row, the devices that point at it, the
 * boosters held and the road milestones claimed. Load gathers one Account from three reads; after
 * the caller has changed a copy, Save compares the two and writes the differences. Create and Save
 * run several statements and stop at the first failure without undoing the earlier ones, so the
 * caller's transaction must then be rolled back.
 */
#include "server/AccountStore.h"

#include "server/Database.h"

#include <fmt/format.h>

#include <algorithm>

namespace Quillmere::Server {

AccountStore::AccountStore(Database& owner) : database(owner) {}

// The statement must take one text parameter, ?1, and return the id as its first column. Empty
// means no row or a failed step; the two can't be told apart here.
std::optional<int> AccountStore::FindOne(const char* sql, const std::string& value) {
    Statement statement = database.Prepare(sql);
    statement.Bind(1, std::string_view(value));
    if (statement.Step() != Statement::StepResult::Row)
        return std::nullopt;
    return static_cast<int>(statement.ColumnInt(0));
}

std::optional<int> AccountStore::FindPlayerByDevice(const std::string& deviceId) {
    return FindOne("SELECT player_id FROM devices WHERE device_id = ?1", deviceId);
}

std::optional<int> AccountStore::FindPlayerByEmail(const std::string& email) {
    return FindOne("SELECT id FROM players WHERE email = ?1", email);
}

std::optional<int> AccountStore::FindPlayerByUsername(const std::string& username) {
    return FindOne("SELECT id FROM players WHERE username = ?1 COLLATE NOCASE", username);
}

// Inserts under a placeholder and then renames, because the default name contains the id. Games,
// wins, losses, draws and streaks are not inserted, so they start at the table's defaults whatever
// the account holds. A failure on a booster or claim returns empty with PlayerId and Username
// already set.
std::optional<int> AccountStore::Create(Account& account) {
    // The row needs a unique name before its id is known; a name no player can choose (it has a blank at the
    // start, and chosen names are trimmed) holds the place until the real default name is set below.
    const std::string placeholder = fmt::format(" new {}", account.CreatedAt);
    Statement insert = database.Prepare(
        "INSERT INTO players (username, email, avatar, coins, trophies, highest_trophies, created_at, next_spin_at,"
        " ads_remaining, ads_reset_at, last_ad_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    insert.Bind(1, std::string_view(placeholder))
        .Bind(2, account.Email)
        .Bind(3, std::int64_t{account.AvatarId})
        .Bind(4, std::int64_t{account.Coins})
        .Bind(5, std::int64_t{account.Trophies})
        .Bind(6, std::int64_t{account.HighestTrophies})
        .Bind(7, account.CreatedAt)
        .Bind(8, account.NextSpinAt)
        .Bind(9, std::int64_t{account.AdsRemaining})
        .Bind(10, account.AdsResetAt)
        .Bind(11, account.LastAdAt);
    if (!insert.Run())
        return std::nullopt;
    // Read straight after the insert, because the booster inserts further down can replace the
    // connection's last insert id.
    const int playerId = static_cast<int>(database.LastInsertId());

    // Someone may already call themselves "Player<id>"; a suffix keeps the default unique.
    std::string name = fmt::format("Player{}", playerId);
    // For id 7 this tries Player7, then Player7_2, Player7_3 and so on. The lookup ignores ASCII
    // case, so a player called player7 also blocks the first one.
    for (int suffix = 2; FindPlayerByUsername(name); ++suffix)
        name = fmt::format("Player{}_{}", playerId, suffix);
    Statement rename = database.Prepare("UPDATE players SET username = ?2 WHERE id = ?1");
    rename.Bind(1, std::int64_t{playerId}).Bind(2, std::string_view(name));
    if (!rename.Run())
        return std::nullopt;
    account.PlayerId = playerId;
    account.Username = name;

    int position = 0;
    for (const HeldBooster& held : account.Boosters)
        if (!SaveBooster(playerId, position++, held))
            return std::nullopt;
    for (int milestone : account.ClaimedMilestones)
        if (!SaveClaim(playerId, milestone))
            return std::nullopt;
    return playerId;
}

// The device id is the conflict key, so a device belongs to one player at a time, while a player
// may have several devices. Binding a device of player 7 to player 9 overwrites its player, facts
// and last_seen in the same row.
bool AccountStore::BindDevice(const std::string& deviceId, int playerId, const DeviceFacts& facts, UnixSeconds now) {
    Statement upsert = database.Prepare(
        "INSERT INTO devices (device_id, player_id, market, app_version, device_name, device_model, device_os,"
        " country, last_seen) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"
        " ON CONFLICT (device_id) DO UPDATE SET player_id = excluded.player_id, market = excluded.market,"
        " app_version = excluded.app_version, device_name = excluded.device_name,"
        " device_model = excluded.device_model, device_os = excluded.device_os, country = excluded.country,"
        " last_seen = excluded.last_seen");
    upsert.Bind(1, std::string_view(deviceId))
        .Bind(2, std::int64_t{playerId})
        .Bind(3, std::int64_t{facts.Market})
        .Bind(4, std::string_view(facts.AppVersion))
        .Bind(5, std::string_view(facts.DeviceName))
        .Bind(6, std::string_view(facts.DeviceModel))
        .Bind(7, std::string_view(facts.DeviceOS))
        .Bind(8, std::string_view(facts.Country))
        .Bind(9, now);
    return upsert.Run();
}

// Gives a complete account or empty: an unknown player and a failure in one of the three reads
// look the same. Save needs an unchanged copy of this result to compare against.
std::optional<Account> AccountStore::Load(int playerId) {
    Statement row = database.Prepare(
        "SELECT username, email, avatar, coins, trophies, highest_trophies, games, wins, losses, draws, win_streak,"
        " max_win_streak, created_at, next_spin_at, ads_remaining, ads_reset_at, last_ad_at"
        " FROM players WHERE id = ?1");
    row.Bind(1, std::int64_t{playerId});
    if (row.Step() != Statement::StepResult::Row)
        return std::nullopt;

    Account account;
    account.PlayerId = playerId;
    account.Username = row.ColumnText(0);
    account.Email = row.ColumnOptionalText(1);
    account.AvatarId = static_cast<int>(row.ColumnInt(2));
    account.Coins = static_cast<int>(row.ColumnInt(3));
    account.Trophies = static_cast<int>(row.ColumnInt(4));
    account.HighestTrophies = static_cast<int>(row.ColumnInt(5));
    account.Games = static_cast<int>(row.ColumnInt(6));
    account.Wins = static_cast<int>(row.ColumnInt(7));
    account.Losses = static_cast<int>(row.ColumnInt(8));
    account.Draws = static_cast<int>(row.ColumnInt(9));
    account.WinStreak = static_cast<int>(row.ColumnInt(10));
    account.MaxWinStreak = static_cast<int>(row.ColumnInt(11));
    account.CreatedAt = row.ColumnInt(12);
    account.NextSpinAt = row.ColumnInt(13);
    account.AdsRemaining = static_cast<int>(row.ColumnInt(14));
    account.AdsResetAt = row.ColumnInt(15);
    account.LastAdAt = row.ColumnInt(16);

    // Without the sort the rows could arrive in another order, and Save, which writes list indexes
    // back as positions, would shuffle the player's list.
    Statement boosters = database.Prepare(
        "SELECT booster_id, amount, next_free_at FROM player_boosters WHERE player_id = ?1 ORDER BY position");
    boosters.Bind(1, std::int64_t{playerId});
    Statement::StepResult step;
    while ((step = boosters.Step()) == Statement::StepResult::Row)
        account.Boosters.push_back(HeldBooster{static_cast<int>(boosters.ColumnInt(0)),
                                               static_cast<int>(boosters.ColumnInt(1)), boosters.ColumnOptionalInt(2)});
    // The loop ends on an error as well as after the last row. Without this check a read that
    // broke off would pass for a player who holds fewer boosters.
    if (step == Statement::StepResult::Error)
        return std::nullopt;

    Statement claims = database.Prepare("SELECT milestone FROM road_claims WHERE player_id = ?1 ORDER BY milestone");
    claims.Bind(1, std::int64_t{playerId});
    while ((step = claims.Step()) == Statement::StepResult::Row)
        account.ClaimedMilestones.push_back(static_cast<int>(claims.ColumnInt(0)));
    if (step == Statement::StepResult::Error)
        return std::nullopt;
    return account;
}

namespace {

// The columns of the players row that a save may change (the id and the creation moment never do).
bool SamePlayerRow(const Account& a, const Account& b) {
    // Must cover the same columns as the UPDATE in SavePlayerRow. A column written there but not
    // compared here would be lost whenever it is the sole change, because Save then skips the row.
    return a.Username == b.Username && a.Email == b.Email && a.AvatarId == b.AvatarId && a.Coins == b.Coins &&
           a.Trophies == b.Trophies && a.HighestTrophies == b.HighestTrophies && a.Games == b.Games &&
           a.Wins == b.Wins && a.Losses == b.Losses && a.Draws == b.Draws && a.WinStreak == b.WinStreak &&
           a.MaxWinStreak == b.MaxWinStreak && a.NextSpinAt == b.NextSpinAt && a.AdsRemaining == b.AdsRemaining &&
           a.AdsResetAt == b.AdsResetAt && a.LastAdAt == b.LastAdAt;
}

bool SameBooster(const HeldBooster& a, const HeldBooster& b) {
    return a.BoosterId == b.BoosterId && a.Amount == b.Amount && a.NextFreeAt == b.NextFreeAt;
}

} // namespace

// Writes the full set of changeable columns even when one differs, so the account must carry
// current values in the rest too.
bool AccountStore::SavePlayerRow(const Account& account) {
    Statement update = database.Prepare(
        "UPDATE players SET username = ?2, email = ?3, avatar = ?4, coins = ?5, trophies = ?6,"
        " highest_trophies = ?7, games = ?8, wins = ?9, losses = ?10, draws = ?11, win_streak = ?12,"
        " max_win_streak = ?13, next_spin_at = ?14, ads_remaining = ?15, ads_reset_at = ?16, last_ad_at = ?17"
        " WHERE id = ?1");
    update.Bind(1, std::int64_t{account.PlayerId})
        .Bind(2, std::string_view(account.Username))
        .Bind(3, account.Email)
        .Bind(4, std::int64_t{account.AvatarId})
        .Bind(5, std::int64_t{account.Coins})
        .Bind(6, std::int64_t{account.Trophies})
        .Bind(7, std::int64_t{account.HighestTrophies})
        .Bind(8, std::int64_t{account.Games})
        .Bind(9, std::int64_t{account.Wins})
        .Bind(10, std::int64_t{account.Losses})
        .Bind(11, std::int64_t{account.Draws})
        .Bind(12, std::int64_t{account.WinStreak})
        .Bind(13, std::int64_t{account.MaxWinStreak})
        .Bind(14, account.NextSpinAt)
        .Bind(15, std::int64_t{account.AdsRemaining})
        .Bind(16, account.AdsResetAt)
        .Bind(17, account.LastAdAt);
    return update.Run();
}

// Player and booster together are the key, so saving the same booster again replaces its row. The
// amount is stored as given, not added to the old one.
bool AccountStore::SaveBooster(int playerId, int position, const HeldBooster& held) {
    Statement upsert = database.Prepare(
        "INSERT INTO player_boosters (player_id, booster_id, position, amount, next_free_at)"
        " VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (player_id, booster_id) DO UPDATE SET"
        " position = excluded.position, amount = excluded.amount, next_free_at = excluded.next_free_at");
    upsert.Bind(1, std::int64_t{playerId})
        .Bind(2, std::int64_t{held.BoosterId})
        .Bind(3, std::int64_t{position})
        .Bind(4, std::int64_t{held.Amount})
        .Bind(5, held.NextFreeAt);
    return upsert.Run();
}

// A clash with a claim already stored is ignored, so the first claimed_at stands. The moment comes
// from SQLite's clock in Unix seconds; strftime returns text, hence the cast.
bool AccountStore::SaveClaim(int playerId, int milestone) {
    Statement claim = database.Prepare(
        "INSERT OR IGNORE INTO road_claims (player_id, milestone, claimed_at)"
        " VALUES (?1, ?2, CAST(strftime('%s', 'now') AS INTEGER))");
    claim.Bind(1, std::int64_t{playerId}).Bind(2, std::int64_t{milestone});
    return claim.Run();
}

// Expects loaded to be the same player's account as Load returned it, since the differences are
// taken from it and not from the database.
bool AccountStore::Save(const Account& loaded, const Account& account) {
    if (!SamePlayerRow(loaded, account) && !SavePlayerRow(account))
        return false;

    // A booster keeps its place in the list; only new entries and changed ones are written.
    for (std::size_t i = 0; i < account.Boosters.size(); ++i) {
        const HeldBooster& held = account.Boosters[i];
        // With boosters 1, 2, 3 loaded and 1, 3 now held, index 0 matches and index 1 differs (2
        // against 3), so booster 3 is stored again with position 1. Entries past the end of the
        // loaded list are new.
        if (i < loaded.Boosters.size() && SameBooster(loaded.Boosters[i], held))
            continue;
        if (!SaveBooster(account.PlayerId, static_cast<int>(i), held))
            return false;
    }
    // Searches by id rather than index, because entries may have moved up. In the example above,
    // booster 2 is deleted here.
    for (const HeldBooster& gone : loaded.Boosters) {
        if (account.FindBooster(gone.BoosterId))
            continue;
        Statement drop = database.Prepare("DELETE FROM player_boosters WHERE player_id = ?1 AND booster_id = ?2");
        drop.Bind(1, std::int64_t{account.PlayerId}).Bind(2, std::int64_t{gone.BoosterId});
        if (!drop.Run())
            return false;
    }

    // Claims are added, not removed: a milestone in loaded but missing from account stays in the
    // table.
    for (int milestone : account.ClaimedMilestones)
        if (std::find(loaded.ClaimedMilestones.begin(), loaded.ClaimedMilestones.end(), milestone) ==
                loaded.ClaimedMilestones.end() &&
            !SaveClaim(account.PlayerId, milestone))
            return false;
    return true;
}

// The id breaks ties, so the order is the same one RankOf counts by. SQLite takes a negative limit
// as no limit. A failed step ends the loop like the last row does, so the list may then be short.
std::vector<LeaderboardRow> AccountStore::TopByTrophies(int limit) {
    Statement rows = database.Prepare(
        "SELECT id, username, avatar, trophies FROM players ORDER BY trophies DESC, id ASC LIMIT ?1");
    rows.Bind(1, std::int64_t{limit});
    std::vector<LeaderboardRow> result;
    while (rows.Step() == Statement::StepResult::Row)
        result.push_back(LeaderboardRow{static_cast<int>(rows.ColumnInt(0)), rows.ColumnText(1),
                                        static_cast<int>(rows.ColumnInt(2)), static_cast<int>(rows.ColumnInt(3))});
    return result;
}

// Counts the players ahead and adds 1. With players 4 and 9 on 300 trophies and player 2 on 120,
// player 9 has one ahead (4, the lower id) and ranks 2, and player 2 ranks 3. The tie rule must
// match TopByTrophies, or rank and list would disagree.
std::optional<int> AccountStore::RankOf(int playerId) {
    Statement rank = database.Prepare(
        "SELECT 1 + (SELECT COUNT(*) FROM players AS other WHERE other.trophies > me.trophies"
        " OR (other.trophies = me.trophies AND other.id < me.id)) FROM players AS me WHERE me.id = ?1");
    rank.Bind(1, std::int64_t{playerId});
    if (rank.Step() != Statement::StepResult::Row)
        return std::nullopt;
    return static_cast<int>(rank.ColumnInt(0));
}

// COUNT returns a row even for an empty table, so 0 stands for no players or for a failed query.
int AccountStore::PlayerCount() {
    Statement count = database.Prepare("SELECT COUNT(*) FROM players");
    return count.Step() == Statement::StepResult::Row ? static_cast<int>(count.ColumnInt(0)) : 0;
}

} // namespace Quillmere::Server
