#pragma once
// The numbers of the match rules. The defaults are the game's; tests and tools may change them.

#include <array>
#include <cstdint>

namespace Quillmere::Server {

// How many tokens of one kind a fresh deal lays on a track (drawn uniformly in Min..Max).
struct TokenCount {
    std::int32_t Min = 0;
    std::int32_t Max = 0;
};

struct MatchTuning {
    // Towers.
    std::int32_t MaxHealth = 100;

    // Tokens, by what the pawn collects where it stops.
    std::int32_t HealthTokenAmount = 10;
    std::int32_t DamageTokenAmount = 6;
    std::int32_t GrenadeTokenAmount = 10;
    TokenCount HealthTokens{2, 4};
    TokenCount DamageTokens{4, 6};
    TokenCount NukeTokens{2, 3};
    TokenCount GrenadeTokens{1, 3};

    // The nuke: any charge from 1 to MaxNukeCharge can be fired; damage by the charge fired.
    std::int32_t MaxNukeCharge = 3;
    std::array<std::int32_t, 4> NukeDamageByCharge{0, 10, 22, 40};

    // Boosters at level 1. Amounts grow by a tenth of their base per level above 1; counts (tokens, mines,
    // locked rolls) grow by one every three levels. Levels outside 1..MaxBoosterLevel are clamped.
    std::int32_t MaxBoosterLevel = 10;
    std::int32_t LockRolls = 3;
    std::int32_t AttackDamage = 15;
    std::int32_t EpicHeal = 15;
    std::int32_t EpicGrenadeDamage = 12;
    std::int32_t ShieldPoints = 30;
    std::int32_t NukePlusTokens = 3;
    std::int32_t BombPlusTokens = 3;
    std::int32_t Mines = 3;
    std::int32_t MineDamage = 10;
    // Booster tokens and mines go on the tiles 1..BoosterReach ahead of the pawn.
    std::int32_t BoosterReach = 12;
    // The locked player's client takes the first die away only after the lock's card animation (one second
    // after the event arrives); a pick of that die made before then is still accepted, or that client would
    // walk a pawn the server never moved.
    double LockGraceSeconds = 1.5;

    // Outcome. A loss never takes a player's trophies below 0.
    std::int32_t WinTrophies = 30;
    std::int32_t DrawTrophies = 5;
    std::int32_t LoseTrophies = 20;
    std::int32_t WinCoins = 50;
    std::int32_t DrawCoins = 20;

    // A move whose end is not reported in time is finished by the server: the client walks about half a
    // second per tile, so the deadline is steps x SecondsPerStep + MoveEndSlackSeconds after the move.
    double SecondsPerStep = 0.5;
    double MoveEndSlackSeconds = 3.0;
};

} // namespace Quillmere::Server
