#pragma once
// Reads and writes accounts, devices and the leaderboard. Callers group calls in a Database transaction.

#include "server/Account.h"

#include <optional>
#include <string>
#include <vector>

namespace Quillmere::Server {

class Database;

// What a device told about itself when it last authenticated.
struct DeviceFacts {
    int Market = 0;
    std::string AppVersion;
    std::string DeviceName;
    std::string DeviceModel;
    std::string DeviceOS;
    std::string Country;
};

struct LeaderboardRow {
    int PlayerId = 0;
    std::string Username;
    int AvatarId = 0;
    int Trophies = 0;
};

class AccountStore {
public:
    explicit AccountStore(Database& database);

    std::optional<int> FindPlayerByDevice(const std::string& deviceId);
    std::optional<int> FindPlayerByEmail(const std::string& email);
    // Name comparison ignores ASCII letter case, as the uniqueness rule does.
    std::optional<int> FindPlayerByUsername(const std::string& username);

    // Inserts the account with a unique default name, filling in its PlayerId and Username; the new id, or
    // empty.
    std::optional<int> Create(Account& account);
    // Points the device at the player, creating or moving the device entry.
    bool BindDevice(const std::string& deviceId, int playerId, const DeviceFacts& facts, UnixSeconds now);

    std::optional<Account> Load(int playerId);
    // Writes what differs between the account as loaded and as it is now, row by row: nothing when nothing
    // changed. Boosters are only ever added to an account; claims stay claimed.
    bool Save(const Account& loaded, const Account& account);

    // Highest trophies first; equal trophies by the older account first.
    std::vector<LeaderboardRow> TopByTrophies(int limit);
    // 1-based position of the player in that order; empty for an unknown player.
    std::optional<int> RankOf(int playerId);
    int PlayerCount();

private:
    std::optional<int> FindOne(const char* sql, const std::string& value);
    bool SavePlayerRow(const Account& account);
    bool SaveBooster(int playerId, int position, const HeldBooster& held);
    bool SaveClaim(int playerId, int milestone);

    Database& database;
};

} // namespace Quillmere::Server
