#pragma once
// The one gate between the server's account and menu records and the screens that sum, subtract and count
// with them: coins, trophies, prices, stock, advert counts and intervals, ids and the internet check's time-out
// are brought into ranges whose sums and differences a 32-bit integer holds. Each record is bounded once, where
// it arrives (the authentication reply, the startup player data, the few menu replies that carry numbers); the
// screens then trust what they are handed. Texts and dates pass unchanged: dates are bounded where a moment is
// used (the notification schedule, the match clock).

#include "messages/ConnectionMessages.h"
#include "messages/MenuMessages.h"

namespace Quillmere::Account::Bounds {

// A billion coins, and rewards and prices of at most a million, leave room for any sum the menu makes.
inline constexpr int MaxCoins = 1'000'000'000;
inline constexpr int MaxPrice = 1'000'000;
inline constexpr int MaxTrophies = 100'000'000;
// Stock, batch sizes, reward counts and advert counts.
inline constexpr int MaxCount = 1'000'000;
// Booster and avatar ids name pictures of a catalogue; an id past this names none.
inline constexpr int MaxCatalogueId = 9'999;
// Adverts come at most a week apart.
inline constexpr int MaxAdIntervalMinutes = 7 * 24 * 60;
inline constexpr int MinPingTimeoutMilliseconds = 100;
inline constexpr int MaxPingTimeoutMilliseconds = 60'000;

Models::PlayerDataAfterAuthenticate Bounded(Models::PlayerDataAfterAuthenticate data);
Models::CheckInternetConnection Bounded(Models::CheckInternetConnection check);
Models::PlayerData Bounded(Models::PlayerData data);
Models::BoosterResourceInfo Bounded(Models::BoosterResourceInfo info);
Models::ResetBoosterFromAdResponse Bounded(Models::ResetBoosterFromAdResponse reply);
Models::SpinWheelOfFortuneResponse Bounded(Models::SpinWheelOfFortuneResponse reply);

} // namespace Quillmere::Account::Bounds
