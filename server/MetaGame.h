#pragma once
// The main menu's rules: player data, buying and earning boosters, the daily adverts, the wheel and the road.
// Every answer is the reply record; refusals travel in its Result, malformed asks in RequestValidityState.

#include "server/AccountBook.h"

#include "messages/Records.h"

#include <random>

namespace Quillmere::Server {

class MetaGame {
public:
    MetaGame(AccountBook& book, std::mt19937_64& random);

    Models::GetPlayerDataResponse GetPlayerData(int playerId);
    Models::BuyOneBoosterResponse BuyOneBooster(int playerId, const Models::BuyOneBoosterRequest& request);
    Models::BuyBoosterBatchResponse BuyBoosterBatch(int playerId, const Models::BuyBoosterBatchRequest& request);
    Models::GetFreeBoosterResponse GetFreeBooster(int playerId, const Models::GetFreeBoosterRequest& request);
    Models::GetBoosterFromAdResponse GetBoosterFromAd(int playerId, const Models::GetBoosterFromAdRequest& request);
    Models::ResetBoosterFromAdResponse ResetBoosterFromAd(int playerId);
    Models::SpinWheelOfFortuneResponse SpinWheelOfFortune(int playerId);
    Models::ClaimProgressionRewardResponse ClaimProgressionReward(int playerId,
                                                                  const Models::ClaimProgressionRewardRequest& request);

    // The player data record of an account, as GetPlayerData sends it.
    Models::PlayerData BuildPlayerData(const Account& account) const;

private:
    AccountBook& book;
    std::mt19937_64& random;
};

} // namespace Quillmere::Server
