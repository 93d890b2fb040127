// Realistic messages shared by the benchmark, the compatibility test and the fuzzers' seed corpus.
#pragma once

#include "messages/Records.h"

#include <string>

namespace Quillmere::Models::Samples {

// A player's main-menu data as the server sends it after start-up: 8 boosters, 8 wheel slots with bundles and 20
// progression steps (about 5 KB on the wire).
inline GetPlayerDataResponse PlayerDataResponse()
{
    GetPlayerDataResponse response;
    PlayerData& data = response.PlayerData.emplace();
    data.Coin = 12450;
    data.Trophy = 1375;

    PlayerBoostersData& boosters = data.PlayerBoostersData.emplace();
    auto& menu = boosters.MenuBoosters.emplace();
    auto& unlocked = boosters.UnlockedBoosters.emplace();
    // One pass fills both lists: ids 100 to 107 go into the menu, and the first five of them are
    // also listed as held.
    for (int i = 0; i < 8; ++i) {
        MenuBooster& booster = menu.emplace_back();
        booster.Id = 100 + i;
        // Booster 106 is the one inactive entry, so both values of the flag occur.
        booster.IsActive = i != 6;
        booster.Type = static_cast<BoosterType>(i);
        booster.Rarity = static_cast<Rarity>(i % 3);
        // The braces give values by position, so the order of the members matters here. Booster 7
        // gets {true, 1050}.
        booster.UnlockProperties.emplace() = {i > 2, 150 * i};
        booster.BuyProperties.emplace() = {250 + 50 * i, i % 2 == 0, 5, 1000 + 200 * i};
        booster.GetForFreeProperties.emplace().CanGetForFree = i < 4;
        booster.GetFromAdProperties.emplace().CanGetFromAd = i % 3 != 2;
        booster.GameplayProperties.emplace() = {1 + i % 6, 3 + i % 4};
        if (i < 5) {
            UnlockedMenuBoosterData& held = unlocked.emplace_back();
            held.BoosterID = 100 + i;
            held.RemainedAmount = 2 + i;
            // Held boosters 0, 2 and 4 get a time, with minutes 10, 12 and 14; the other two keep
            // the member's default.
            if (i % 2 == 0) {
                held.NextAvailableForFreeDateTimeString = "2024,3,9,17," + std::to_string(10 + i) + ",0";
            }
        }
    }
    boosters.RemainedAdCountForToday = 4;
    boosters.AdCountResetDateTimeString = "2024,3,10,0,0,0";
    boosters.AdIntervalMinutes = 15;

    PlayerWheelOfFortuneConfig& wheel = data.WheelOfFortuneConfig.emplace();
    auto& rewards = wheel.WheelOfFortuneRewards.emplace();
    for (int i = 0; i < 8; ++i) {
        WheelOfFortuneReward& reward = rewards.emplace_back();
        // Even slots pay 50, 150, 250 and 350 coins, odd slots none.
        reward.Coin = i % 2 == 0 ? 50 * (i + 1) : 0;
        BundleBooster& bundle = reward.BundleBooster.emplace();
        bundle.BoosterCount = 1 + i % 3;
        bundle.BundleBoosterType = static_cast<BundleBoosterType>(i);
        auto& chances = bundle.BoostersChances.emplace();
        // The lists hold 1, 2, 3, 4, 1, 2, 3, 4 ids. The modulo keeps them within the menu's
        // range: slot 7 gets 107, 100, 101, 102.
        for (int j = 0; j < 1 + i % 4; ++j) {
            chances.push_back({100 + (i + j) % 8});
        }
    }
    wheel.NextSpinDateTimeString = "2024,3,9,21,30,0";

    auto& road = data.PlayerProgressionRewards.emplace();
    for (int i = 0; i < 20; ++i) {
        PlayerProgressionReward& step = road.emplace_back();
        ProgressionReward& reward = step.ProgressionReward.emplace();
        reward.RequiredTrophy = 100 * (i + 1);
        ResourceInfo& resource = reward.ResourceInfo.emplace();
        resource.Coin = i % 3 == 0 ? 0 : 100 + 25 * i;
        // With the coin rule above, steps cycle through three shapes: booster only (i = 0), coins
        // only (i = 1) and both (i = 2).
        if (i % 3 != 1) {
            resource.Booster.emplace() = {100 + i % 8, 1 + i % 2};
        }
        // Agrees with the 1375 trophies set above: step 12 needs 1300 and can be claimed, step 13
        // needs 1400 and cannot.
        step.PlayerProgressionRewardStatus = i < 10 ? PlayerProgressionRewardStatus::Claimed
                                             : i < 13 ? PlayerProgressionRewardStatus::CanClaim
                                                      : PlayerProgressionRewardStatus::CantClaim;
    }
    return response;
}

// The same seed gives the same round, so the encoded bytes are repeatable. Seed 2 rolls 3 and 5.
// The seed must not be negative, or the remainders would leave their ranges.
inline PlayerRoundInfo RoundInfo(int seed)
{
    PlayerRoundInfo info;
    info.Dices = std::vector<std::int32_t>{1 + seed % 6, 1 + (seed * 5) % 6};
    auto& tokens = info.TileTokens.emplace();
    // Stepping by 7 modulo 5 visits all five token values in turn: seed 2 gives 2, 4, 1, 3, 0 and
    // then repeats.
    for (int tile = 0; tile < 24; ++tile) {
        tokens.push_back(static_cast<TileToken>((tile * 7 + seed) % 5));
    }
    info.Position = seed % 24;
    info.Health = 100;
    info.NukeChargeAmount = seed % 3;
    info.BoosterChargeAmount = 1;
    info.BoosterGameplayProperties.emplace() = {3, 4};
    info.IsFirstDiceLocked = false;
    info.RemainingRollingDicesToUnlockFirstDice = 0;
    return info;
}

inline MatchStartEvent MatchStart()
{
    MatchStartEvent event;
    auto& players = event.RoomPlayers.emplace();
    for (int i = 0; i < 2; ++i) {
        RoomPlayerInfo info;
        info.PlayerID = i == 0 ? 48213 : 0;
        // The escapes are three two-byte UTF-8 sequences, so the first name is 11 bytes long but
        // has fewer characters.
        info.Username = i == 0 ? "Quill\xd8\xa8\xd8\xa7\xd8\xb2" : "Bot-Ember";
        info.Avatar = 3 + i;
        info.BoosterID = 102 + i;
        info.Trophy = 1375 - 40 * i;
        // The player is built from the info, then gets its own round, from seeds 2 and 3.
        RoomPlayer& player = players.emplace_back(info);
        player.PlayerRoundInfo = RoundInfo(i + 2);
    }
    event.MatchStartDateTimeString = "2024,3,9,17,5,3";
    event.MatchEndDateTimeString = "2024,3,9,17,7,3";
    return event;
}

inline PlayerStatusUpdatedEvent StatusUpdate()
{
    PlayerStatusUpdatedEvent event;
    event.PlayerID = 48213;
    event.Action = PlayerAction::GotHitWithNuke;
    event.ChangeAmount = 25;
    event.FinalHealth = 55;
    return event;
}

} // namespace Quillmere::Models::Samples
