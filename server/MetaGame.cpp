/*
 * Answers the menu requests of a player: the full state, booster purchases and gifts, the wheel
 * and the trophy road. Each request that alters an account first checks the catalogue, then
 * decides and edits inside the function it passes to AccountBook::Change, so the check and the
 * edit work on the same account state. That function leaves its verdict in variables outside it,
 * and the reply is returned if Change reports success; otherwise an Invalid one goes out. Prices,
 * odds and rewards come from the catalogue, not from the request.
 */
#include "server/MetaGame.h"

#include "server/InvalidReply.h"
#include "server/ServerDateTime.h"

#include <map>

namespace Quillmere::Server {
namespace {

// An active booster of the catalogue, or null (unknown and switched-off boosters cannot be dealt in).
const Models::MenuBooster* OfferedBooster(const Catalogue& catalogue, int boosterId) {
    const Models::MenuBooster* booster = catalogue.FindBooster(boosterId);
    return booster && booster->IsActive ? booster : nullptr;
}

} // namespace

// The book and the generator are held by reference and must outlive this object.
MetaGame::MetaGame(AccountBook& accountBook, std::mt19937_64& generator) : book(accountBook), random(generator) {}

Models::PlayerData MetaGame::BuildPlayerData(const Account& account) const {
    const Catalogue& catalogue = book.Data();
    Models::PlayerData data;
    data.Coin = account.Coins;
    data.Trophy = account.Trophies;

    Models::PlayerBoostersData boosters;
    // The whole catalogue goes out, switched-off boosters included, though OfferedBooster refuses
    // those when they are asked for.
    boosters.MenuBoosters = catalogue.Boosters;
    std::vector<Models::UnlockedMenuBoosterData> unlocked;
    for (const HeldBooster& held : account.Boosters) {
        Models::UnlockedMenuBoosterData entry;
        entry.BoosterID = held.BoosterId;
        entry.RemainedAmount = held.Amount;
        // Without a free time the text is left unset.
        if (held.NextFreeAt)
            entry.NextAvailableForFreeDateTimeString = ServerDateTime::Format(*held.NextFreeAt);
        unlocked.push_back(std::move(entry));
    }
    boosters.UnlockedBoosters = std::move(unlocked);
    boosters.RemainedAdCountForToday = account.AdsRemaining;
    boosters.AdCountResetDateTimeString = ServerDateTime::Format(account.AdsResetAt);
    boosters.AdIntervalMinutes = book.Options().AdIntervalMinutes;
    data.PlayerBoostersData = std::move(boosters);

    Models::PlayerWheelOfFortuneConfig wheel;
    std::vector<Models::WheelOfFortuneReward> slots;
    // Slots keep the catalogue's order, because the RewardIndex of a spin points into this list.
    // The weights are not sent.
    for (const WheelSlot& slot : catalogue.Wheel)
        slots.push_back(slot.Reward);
    wheel.WheelOfFortuneRewards = std::move(slots);
    wheel.NextSpinDateTimeString = ServerDateTime::Format(account.NextSpinAt);
    data.WheelOfFortuneConfig = std::move(wheel);

    std::vector<Models::PlayerProgressionReward> road;
    // A milestone is known by its position: the same index is stored in the account and comes back
    // in the claim request, so reordering the road would change what counts as claimed.
    for (std::size_t i = 0; i < catalogue.Road.size(); ++i) {
        const Milestone& milestone = catalogue.Road[i];
        Models::PlayerProgressionReward step;
        step.ProgressionReward = Models::ProgressionReward{milestone.RequiredTrophy, milestone.Reward};
        // Claimed is tested before the trophies, so a claimed step stays claimed when the player
        // later drops below its requirement.
        if (account.HasClaimed(static_cast<int>(i)))
            step.PlayerProgressionRewardStatus = Models::PlayerProgressionRewardStatus::Claimed;
        else if (account.Trophies >= milestone.RequiredTrophy)
            step.PlayerProgressionRewardStatus = Models::PlayerProgressionRewardStatus::CanClaim;
        else
            step.PlayerProgressionRewardStatus = Models::PlayerProgressionRewardStatus::CantClaim;
        road.push_back(std::move(step));
    }
    data.PlayerProgressionRewards = std::move(road);
    return data;
}

Models::GetPlayerDataResponse MetaGame::GetPlayerData(int playerId) {
    std::optional<Account> account = book.Read(playerId);
    if (!account)
        return InvalidReply<Models::GetPlayerDataResponse>();
    Models::GetPlayerDataResponse response;
    response.PlayerData = BuildPlayerData(*account);
    return response;
}

Models::BuyOneBoosterResponse MetaGame::BuyOneBooster(int playerId, const Models::BuyOneBoosterRequest& request) {
    using Result = Models::BuyOneBoosterResponseResult;
    const Models::MenuBooster* booster = OfferedBooster(book.Data(), request.BoosterID);
    // Refused before the account is touched, and the function below can then use the buy
    // properties without testing them again.
    if (!booster || !booster->BuyProperties)
        return InvalidReply<Models::BuyOneBoosterResponse>();
    Models::BuyOneBoosterResponse response;
    // The branches run from the most basic obstacle to the price, and the account is edited in the
    // last one alone. A booster without an entry in the account is locked, while an entry with
    // amount 0 is unlocked and used up, which is the one case that can be bought here.
    const bool stored = book.Change(playerId, [&](Account& account) {
        const HeldBooster* held = account.FindBooster(booster->Id);
        const int price = booster->BuyProperties->OneBoosterRequiredCoin;
        if (!held)
            response.Result = Result::NotUnlocked;
        else if (held->Amount > 0)
            response.Result = Result::AlreadyHasBooster;
        else if (account.Coins < price)
            response.Result = Result::NotEnoughCoin;
        else {
            AccountBook::AddCoins(account, -price);
            AccountBook::Grant(account, booster->Id, 1);
            response.Result = Result::OK;
        }
    });
    // The result set inside the function counts once Change has succeeded, so a purchase that was
    // not stored is not reported as OK.
    return stored ? response : InvalidReply<Models::BuyOneBoosterResponse>();
}

Models::BuyBoosterBatchResponse MetaGame::BuyBoosterBatch(int playerId, const Models::BuyBoosterBatchRequest& request) {
    using Result = Models::BuyBoosterBatchResponseResult;
    const Models::MenuBooster* booster = OfferedBooster(book.Data(), request.BoosterID);
    // A batch size of zero or less is refused here, as it would take the coins and give nothing
    // for them.
    if (!booster || !booster->BuyProperties || !booster->BuyProperties->CanBuyInBatch ||
        booster->BuyProperties->BoosterCountInBatch <= 0)
        return InvalidReply<Models::BuyBoosterBatchResponse>();
    Models::BuyBoosterBatchResponse response;
    const bool stored = book.Change(playerId, [&](Account& account) {
        const int price = booster->BuyProperties->BatchRequiredCoin;
        // Stock in hand is no obstacle here, unlike in BuyOneBooster: a player with 3 units may
        // still buy a batch.
        if (!account.FindBooster(booster->Id))
            response.Result = Result::NotUnlocked;
        else if (account.Coins < price)
            response.Result = Result::NotEnoughCoin;
        else {
            AccountBook::AddCoins(account, -price);
            AccountBook::Grant(account, booster->Id, booster->BuyProperties->BoosterCountInBatch);
            response.Result = Result::OK;
        }
    });
    return stored ? response : InvalidReply<Models::BuyBoosterBatchResponse>();
}

Models::GetFreeBoosterResponse MetaGame::GetFreeBooster(int playerId, const Models::GetFreeBoosterRequest& request) {
    using Result = Models::GetFreeBoosterResponseResult;
    const Models::MenuBooster* booster = OfferedBooster(book.Data(), request.BoosterID);
    if (!booster)
        return InvalidReply<Models::GetFreeBoosterResponse>();
    Models::GetFreeBoosterResponse response;
    // Read once before the change, so that the decision rests on one moment.
    const UnixSeconds now = book.Now();
    const bool stored = book.Change(playerId, [&](Account& account) {
        HeldBooster* held = account.FindBooster(booster->Id);
        // A free unit needs an entry in the account, an empty stock and a free time that has come.
        // The tolerance lets a client whose clock runs slightly ahead succeed: if it were 5
        // seconds, a free time of 1000 would be accepted from 995 on.
        if (held && held->Amount > 0)
            response.Result = Result::AlreadyHasBooster;
        else if (!held || !held->NextFreeAt || now + AccountBook::ClockTolerance < *held->NextFreeAt)
            response.Result = Result::NotAvailable;
        else {
            AccountBook::Grant(account, booster->Id, 1);
            response.Result = Result::OK;
        }
    });
    return stored ? response : InvalidReply<Models::GetFreeBoosterResponse>();
}

Models::GetBoosterFromAdResponse MetaGame::GetBoosterFromAd(int playerId,
                                                            const Models::GetBoosterFromAdRequest& request) {
    using Result = Models::GetBoosterFromAdResponseResult;
    const Models::MenuBooster* booster = OfferedBooster(book.Data(), request.BoosterID);
    if (!booster || !booster->GetFromAdProperties || !booster->GetFromAdProperties->CanGetFromAd)
        return InvalidReply<Models::GetBoosterFromAdResponse>();
    Models::GetBoosterFromAdResponse response;
    // A locked booster is answered with Invalid instead of a result value, and this flag carries
    // that verdict out of the function.
    bool locked = false;
    const UnixSeconds now = book.Now();
    // The minutes are converted before the multiplication, so the product is computed as
    // UnixSeconds; 30 minutes give 1800.
    const UnixSeconds interval = UnixSeconds{book.Options().AdIntervalMinutes} * 60;
    const bool stored = book.Change(playerId, [&](Account& account) {
        HeldBooster* held = account.FindBooster(booster->Id);
        // An empty daily allowance and a pause that has not yet passed give the same answer,
        // NoRemainedAd. LastAdAt of 0 stands for no ad so far and skips the pause. With an
        // interval of 1800 and the last ad at 10000, the next one counts from 11800, less the
        // tolerance.
        if (!held)
            locked = true;
        else if (held->Amount > 0)
            response.Result = Result::AlreadyHasBooster;
        else if (account.AdsRemaining <= 0 ||
                 (account.LastAdAt > 0 && now + AccountBook::ClockTolerance < account.LastAdAt + interval))
            response.Result = Result::NoRemainedAd;
        else {
            // The allowance, the time of the ad and the unit change together, so one ad can't pay
            // for two units.
            account.AdsRemaining -= 1;
            account.LastAdAt = now;
            AccountBook::Grant(account, booster->Id, 1);
            response.Result = Result::OK;
        }
    });
    return stored && !locked ? response : InvalidReply<Models::GetBoosterFromAdResponse>();
}

Models::ResetBoosterFromAdResponse MetaGame::ResetBoosterFromAd(int playerId) {
    Models::ResetBoosterFromAdResponse response;
    const UnixSeconds now = book.Now();
    const bool stored = book.Change(playerId, [&](Account& account) {
        // The client asks when its own clock reaches the reset; a few seconds early still counts.
        if (now + AccountBook::ClockTolerance >= account.AdsResetAt) {
            account.AdsRemaining = book.Options().AdsPerDay;
            // Counts from the later of the two times. Two seconds before a midnight reset the
            // current time alone would lead to that same midnight again, and the allowance could
            // be refilled a second time.
            account.AdsResetAt = ServerDateTime::NextLocalMidnight(std::max(now, account.AdsResetAt));
        }
        // Filled in whether or not the reset was due, so a client that asks too soon learns the
        // real count and time.
        response.RemainedAdCountForToday = account.AdsRemaining;
        response.AdCountResetDateTimeString = ServerDateTime::Format(account.AdsResetAt);
    });
    return stored ? response : InvalidReply<Models::ResetBoosterFromAdResponse>();
}

Models::SpinWheelOfFortuneResponse MetaGame::SpinWheelOfFortune(int playerId) {
    const Catalogue& catalogue = book.Data();
    // Without slots there is nothing to draw and no index to report.
    if (catalogue.Wheel.empty())
        return InvalidReply<Models::SpinWheelOfFortuneResponse>();
    Models::SpinWheelOfFortuneResponse response;
    bool early = false;
    const UnixSeconds now = book.Now();
    const bool stored = book.Change(playerId, [&](Account& account) {
        // Leaves before any draw or edit; the flag then turns the reply into Invalid even if
        // Change succeeds.
        if (now + AccountBook::ClockTolerance < account.NextSpinAt) {
            early = true;
            return;
        }
        // Negative weights count as 0, since the distribution takes no negative ones. Weights of
        // 1, 3 and 0 give the first slot a quarter of the spins, the second three quarters and the
        // third none.
        std::vector<int> weights;
        for (const WheelSlot& slot : catalogue.Wheel)
            weights.push_back(std::max(slot.Weight, 0));
        std::discrete_distribution<int> pick(weights.begin(), weights.end());
        const int index = pick(random);
        const Models::WheelOfFortuneReward& reward = catalogue.Wheel[static_cast<std::size_t>(index)].Reward;

        AccountBook::AddCoins(account, reward.Coin);
        // Random bundles are settled here, booster by booster; the reply lists what was actually granted.
        std::map<int, int> granted;
        // Keeps the boosters in the order they were first drawn, which the map, sorted by id,
        // would lose.
        std::vector<int> order;
        if (reward.BundleBooster) {
            const std::vector<int> candidates = catalogue.BundleCandidates(*reward.BundleBooster);
            // Draws with repetition, so a bundle may hold several units of one booster. No
            // candidates means no draws, and the spin still gives its coins.
            for (int n = 0; n < reward.BundleBooster->BoosterCount && !candidates.empty(); ++n) {
                std::uniform_int_distribution<std::size_t> which(0, candidates.size() - 1);
                const int id = candidates[which(random)];
                // The count is compared before it goes up, so an id joins the order at its first
                // draw. Draws of 7, 4, 7 give the order 7, 4 with two units of 7 and one of 4.
                if (granted[id]++ == 0)
                    order.push_back(id);
            }
        }
        std::vector<Models::BoosterResourceInfo> infos;
        for (int id : order) {
            // One grant per booster with its total, and the reply takes the same numbers.
            AccountBook::Grant(account, id, granted[id]);
            infos.push_back(Models::BoosterResourceInfo{id, granted[id]});
        }
        // Counted from this spin and not from the old due time, so spins missed while away don't
        // add up.
        account.NextSpinAt = now + UnixSeconds{book.Options().WheelIntervalMinutes} * 60;
        response.RewardIndex = index;
        response.BoostersInfo = std::move(infos);
        response.NextSpinDateTimeString = ServerDateTime::Format(account.NextSpinAt);
    });
    return stored && !early ? response : InvalidReply<Models::SpinWheelOfFortuneResponse>();
}

Models::ClaimProgressionRewardResponse MetaGame::ClaimProgressionReward(
    int playerId, const Models::ClaimProgressionRewardRequest& request) {
    const Catalogue& catalogue = book.Data();
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (request.RewardIndex < 0 || static_cast<std::size_t>(request.RewardIndex) >= catalogue.Road.size())
        return InvalidReply<Models::ClaimProgressionRewardResponse>();
    const Milestone& milestone = catalogue.Road[static_cast<std::size_t>(request.RewardIndex)];
    bool granted = false;
    const bool stored = book.Change(playerId, [&](Account& account) {
        // A second claim and a claim without enough trophies end alike: nothing is edited, granted
        // stays false and the reply is Invalid.
        if (account.HasClaimed(request.RewardIndex) || account.Trophies < milestone.RequiredTrophy)
            return;
        AccountBook::AddCoins(account, milestone.Reward.Coin);
        if (milestone.Reward.Booster)
            AccountBook::Grant(account, milestone.Reward.Booster->ID, milestone.Reward.Booster->Count);
        // Noted in the same change as the reward, so that the reward and the mark against claiming
        // it again are stored together.
        account.ClaimedMilestones.push_back(request.RewardIndex);
        granted = true;
    });
    return stored && granted ? Models::ClaimProgressionRewardResponse{}
                             : InvalidReply<Models::ClaimProgressionRewardResponse>();
}

} // namespace Quillmere::Server
