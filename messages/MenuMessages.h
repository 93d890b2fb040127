// Records of the main-menu meta-game: boosters, adverts, wheel, progression road, leaderboard, profile.
#pragma once

#include "messages/MatchMessages.h"
#include "messages/FieldList.h"
#include "messages/Message.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quillmere::Models {

// Declares the plain records, enums and request/reply messages that carry menu state such as
// booster stock, prices, rewards and rankings. Structs pair their members with a static Fields()
// list that binds a wire key to a member pointer, so a record's layout is described as a type and
// the records hold no encoding logic of their own. Smaller records nest by value inside larger
// ones, with std::optional marking parts that may be absent. A request names its reply through a
// Response alias, so the reply is declared just before it. Replies derive from ResponseMessage and
// close their lists with ValidityField.
enum class BoosterType : std::int32_t {
    LockBooster = 0,
    NukeForceBooster = 1,
    AttackBooster = 2,
    EpicBooster = 3,
    ShieldBooster = 4,
    NukePlusBooster = 5,
    BombPlusBooster = 6,
    MineBooster = 7,
};
const char* BoosterTypeName(BoosterType value);

enum class Rarity : std::int32_t { Common = 0, Gold = 1, Legendary = 2 };
const char* RarityName(Rarity value);

// The numbers do not line up with Rarity: 1 is RandomCommon here but Gold there, and 2 is
// RandomGold here but Legendary there. Map between the two by name, never by casting.
enum class BundleBoosterType : std::int32_t {
    Specific = 0,
    RandomCommon = 1,
    RandomGold = 2,
    RandomLegendary = 3,
    RandomCommonGold = 4,
    RandomCommonLegendary = 5,
    RandomGoldLegendary = 6,
    Random = 7,
};
const char* BundleBoosterTypeName(BundleBoosterType value);

// The explicit values fix the order CantClaim, CanClaim, Claimed, and zero is the state in which
// nothing can be collected, so a value-initialised status grants nothing.
enum class PlayerProgressionRewardStatus : std::int32_t { CantClaim = 0, CanClaim = 1, Claimed = 2 };
const char* PlayerProgressionRewardStatusName(PlayerProgressionRewardStatus value);

enum class BuyOneBoosterResponseResult : std::int32_t {
    OK = 0,
    NotEnoughCoin = 1,
    NotUnlocked = 2,
    AlreadyHasBooster = 3,
};
const char* BuyOneBoosterResponseResultName(BuyOneBoosterResponseResult value);

enum class BuyBoosterBatchResponseResult : std::int32_t { OK = 0, NotEnoughCoin = 1, NotUnlocked = 2 };
const char* BuyBoosterBatchResponseResultName(BuyBoosterBatchResponseResult value);

// The result enums number their failures independently. A raw 2 is AlreadyHasBooster here and in
// GetBoosterFromAdResponseResult, but NotUnlocked in both purchase enums, so a number has a
// meaning only together with its own enum type.
enum class GetFreeBoosterResponseResult : std::int32_t { OK = 0, NotAvailable = 1, AlreadyHasBooster = 2 };
const char* GetFreeBoosterResponseResultName(GetFreeBoosterResponseResult value);

enum class GetBoosterFromAdResponseResult : std::int32_t { OK = 0, NoRemainedAd = 1, AlreadyHasBooster = 2 };
const char* GetBoosterFromAdResponseResultName(GetBoosterFromAdResponseResult value);

enum class ChangeUsernameResult : std::int32_t { OK = 0, IsRepetitive = 1 };
const char* ChangeUsernameResultName(ChangeUsernameResult value);

enum class ChangeAvatarResult : std::int32_t { OK = 0, NotActive = 1 };
const char* ChangeAvatarResultName(ChangeAvatarResult value);

struct BoosterUnlockProperties {
    bool HasRequiredTrophyToUnlock = false;
    std::int32_t RequiredTrophyToUnlock = 0;

    // Returns an empty tag object whose type holds the whole description: a key string and a
    // member pointer per entry. The list has to be kept in step by hand, because a member added to
    // the struct but not to the list still compiles and is simply not described. Inside the
    // function body the class is complete, so the member pointers can be formed here.
    static constexpr auto Fields()
    {
        return FieldList<
            Field<"HasRequiredTrophyToUnlock", &BoosterUnlockProperties::HasRequiredTrophyToUnlock>,
            Field<"RequiredTrophyToUnlock", &BoosterUnlockProperties::RequiredTrophyToUnlock>
        >{};
    }
};

struct BoosterBuyProperties {
    // The single price and the batch price are separate values, and nothing here derives one from
    // the other. With a single price of 10 and a batch of 5, BatchRequiredCoin need not be 50, so
    // read it rather than multiplying.
    std::int32_t OneBoosterRequiredCoin = 0;
    bool CanBuyInBatch = false;
    std::int32_t BoosterCountInBatch = 0;
    std::int32_t BatchRequiredCoin = 0;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"OneBoosterRequiredCoin", &BoosterBuyProperties::OneBoosterRequiredCoin>,
            Field<"CanBuyInBatch", &BoosterBuyProperties::CanBuyInBatch>,
            Field<"BoosterCountInBatch", &BoosterBuyProperties::BoosterCountInBatch>,
            Field<"BatchRequiredCoin", &BoosterBuyProperties::BatchRequiredCoin>
        >{};
    }
};

struct BoosterGetForFreeProperties {
    bool CanGetForFree = false;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"CanGetForFree", &BoosterGetForFreeProperties::CanGetForFree>
        >{};
    }
};

struct BoosterGetFromAdProperties {
    bool CanGetFromAd = false;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"CanGetFromAd", &BoosterGetFromAdProperties::CanGetFromAd>
        >{};
    }
};

// One booster of the catalogue.
struct MenuBooster {
    std::int32_t Id = 0;
    bool IsActive = false;
    // The default is the enumerator with value 0, so a Type that was never set cannot be told
    // apart from a real LockBooster.
    Models::BoosterType Type = Models::BoosterType::LockBooster;
    // The member has the same name as its type and hides it inside the struct, so the type has to
    // be written with the Models:: qualifier. The same holds for other members in this header that
    // are named after their type.
    Models::Rarity Rarity = Models::Rarity::Common;
    // The five property groups are independent optionals: any combination may be present, and each
    // needs its own test before it is dereferenced. An absent group differs from a present one
    // holding defaults, such as a BuyProperties with a price of 0.
    std::optional<Models::BoosterUnlockProperties> UnlockProperties;
    std::optional<Models::BoosterBuyProperties> BuyProperties;
    std::optional<Models::BoosterGetForFreeProperties> GetForFreeProperties;
    std::optional<Models::BoosterGetFromAdProperties> GetFromAdProperties;
    std::optional<Models::BoosterGameplayProperties> GameplayProperties;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"Id", &MenuBooster::Id>,
            Field<"IsActive", &MenuBooster::IsActive>,
            Field<"Type", &MenuBooster::Type>,
            Field<"Rarity", &MenuBooster::Rarity>,
            Field<"UnlockProperties", &MenuBooster::UnlockProperties>,
            Field<"BuyProperties", &MenuBooster::BuyProperties>,
            Field<"GetForFreeProperties", &MenuBooster::GetForFreeProperties>,
            Field<"GetFromAdProperties", &MenuBooster::GetFromAdProperties>,
            Field<"GameplayProperties", &MenuBooster::GameplayProperties>
        >{};
    }
};

// One booster the player holds.
struct UnlockedMenuBoosterData {
    std::int32_t BoosterID = 0;
    std::int32_t RemainedAmount = 0;
    // Held as text and not parsed or validated here. An absent value and an empty string are
    // different states, so code that parses it has to handle both.
    std::optional<std::string> NextAvailableForFreeDateTimeString;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"BoosterID", &UnlockedMenuBoosterData::BoosterID>,
            Field<"RemainedAmount", &UnlockedMenuBoosterData::RemainedAmount>,
            Field<"NextAvailableForFreeDateTimeString", &UnlockedMenuBoosterData::NextAvailableForFreeDateTimeString>
        >{};
    }
};

// The player's booster collection.
struct PlayerBoostersData {
    // An optional vector has three states: absent, present but empty, and filled. Check the
    // optional before iterating, since an absent list has no vector to loop over.
    std::optional<std::vector<Models::MenuBooster>> MenuBoosters;
    std::optional<std::vector<Models::UnlockedMenuBoosterData>> UnlockedBoosters;
    // This count and AdCountResetDateTimeString have counterparts of the same name and type in
    // ResetBoosterFromAdResponse, while AdIntervalMinutes has none there. If one of the shared
    // pair changes type, change both records.
    std::int32_t RemainedAdCountForToday = 0;
    std::optional<std::string> AdCountResetDateTimeString;
    std::int32_t AdIntervalMinutes = 0;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"MenuBoosters", &PlayerBoostersData::MenuBoosters>,
            Field<"UnlockedBoosters", &PlayerBoostersData::UnlockedBoosters>,
            Field<"RemainedAdCountForToday", &PlayerBoostersData::RemainedAdCountForToday>,
            Field<"AdCountResetDateTimeString", &PlayerBoostersData::AdCountResetDateTimeString>,
            Field<"AdIntervalMinutes", &PlayerBoostersData::AdIntervalMinutes>
        >{};
    }
};

struct BundleBoosterChance {
    // The key is spelled "BoosterId" here but "BoosterID" in the purchase requests and "ID" in
    // BoosterResourceInfo. The spelling is part of the key, so making it uniform would change the
    // record's wire form.
    std::int32_t BoosterId = 0;

    // Only the id is listed; the record holds no weight or percentage, so no odds can be read from
    // it.
    static constexpr auto Fields() { return FieldList<Field<"BoosterId", &BundleBoosterChance::BoosterId>>{}; }
};

struct BundleBooster {
    std::int32_t BoosterCount = 0;
    Models::BundleBoosterType BundleBoosterType = Models::BundleBoosterType::Specific;
    // This optional list is not tied to BundleBoosterType by the struct: a Specific bundle with no
    // list, or a random one with a list, can both be built. Code that reads it has to check for
    // itself.
    std::optional<std::vector<Models::BundleBoosterChance>> BoostersChances;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"BoosterCount", &BundleBooster::BoosterCount>,
            Field<"BundleBoosterType", &BundleBooster::BundleBoosterType>,
            Field<"BoostersChances", &BundleBooster::BoostersChances>
        >{};
    }
};

// One segment of the wheel.
struct WheelOfFortuneReward {
    // Coin and BundleBooster can both be set, or neither. A default segment has 0 coins and no
    // bundle, which is a valid object that awards nothing.
    std::int32_t Coin = 0;
    std::optional<Models::BundleBooster> BundleBooster;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"Coin", &WheelOfFortuneReward::Coin>,
            Field<"BundleBooster", &WheelOfFortuneReward::BundleBooster>
        >{};
    }
};

struct PlayerWheelOfFortuneConfig {
    std::optional<std::vector<Models::WheelOfFortuneReward>> WheelOfFortuneRewards;
    std::optional<std::string> NextSpinDateTimeString;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"WheelOfFortuneRewards", &PlayerWheelOfFortuneConfig::WheelOfFortuneRewards>,
            Field<"NextSpinDateTimeString", &PlayerWheelOfFortuneConfig::NextSpinDateTimeString>
        >{};
    }
};

struct BoosterResourceInfo {
    std::int32_t ID = 0;
    std::int32_t Count = 0;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"ID", &BoosterResourceInfo::ID>,
            Field<"Count", &BoosterResourceInfo::Count>
        >{};
    }
};

struct ResourceInfo {
    std::int32_t Coin = 0;
    // Holds at most one kind of booster, with its amount in Count; several kinds would need
    // several ResourceInfo records. Absent means the resource is coins only, and Coin may itself
    // be 0.
    std::optional<Models::BoosterResourceInfo> Booster;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"Coin", &ResourceInfo::Coin>,
            Field<"Booster", &ResourceInfo::Booster>
        >{};
    }
};

struct ProgressionReward {
    std::int32_t RequiredTrophy = 0;
    std::optional<Models::ResourceInfo> ResourceInfo;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"RequiredTrophy", &ProgressionReward::RequiredTrophy>,
            Field<"ResourceInfo", &ProgressionReward::ResourceInfo>
        >{};
    }
};

// One step of the trophy road.
struct PlayerProgressionReward {
    // Reaching the booster of a step crosses three optionals: ProgressionReward, then its
    // ResourceInfo, then that record's Booster. Each must be tested in turn before ID or Count is
    // read.
    std::optional<Models::ProgressionReward> ProgressionReward;
    // Stored beside the reward rather than computed from RequiredTrophy, so changing one does not
    // update the other. The default keeps an unset step unclaimable.
    Models::PlayerProgressionRewardStatus PlayerProgressionRewardStatus = Models::PlayerProgressionRewardStatus::CantClaim;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"ProgressionReward", &PlayerProgressionReward::ProgressionReward>,
            Field<"PlayerProgressionRewardStatus", &PlayerProgressionReward::PlayerProgressionRewardStatus>
        >{};
    }
};

struct LeaderboardPlayerInfo {
    std::int32_t Rank = 0;
    std::int32_t PlayerID = 0;
    std::optional<std::string> Username;
    std::int32_t AvatarID = 0;
    std::int32_t Score = 0;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"Rank", &LeaderboardPlayerInfo::Rank>,
            Field<"PlayerID", &LeaderboardPlayerInfo::PlayerID>,
            Field<"Username", &LeaderboardPlayerInfo::Username>,
            Field<"AvatarID", &LeaderboardPlayerInfo::AvatarID>,
            Field<"Score", &LeaderboardPlayerInfo::Score>
        >{};
    }
};

struct PlayersLeaderboard {
    std::optional<std::vector<Models::LeaderboardPlayerInfo>> Players;
    // A string, unlike the integer Rank of the listed players, so comparing the two needs a
    // conversion that can fail on absent or non-numeric text.
    std::optional<std::string> YourRank;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"Players", &PlayersLeaderboard::Players>,
            Field<"YourRank", &PlayersLeaderboard::YourRank>
        >{};
    }
};

// The forward declaration lets the alias below name the reply before it is defined. The
// RequestRecord concept tests inheritance and therefore needs the complete reply type, so use it
// on a request only after the reply's definition.
struct ChangeUsernameResponse;
struct ChangeUsernameRequest : MessageRecord<ChangeUsernameRequest, "ChangeUsernameRequest"> {
    using Response = ChangeUsernameResponse;
    std::optional<std::string> NewUsername;

    static constexpr auto Fields() { return FieldList<Field<"NewUsername", &ChangeUsernameRequest::NewUsername>>{}; }
};

// MessageRecord takes this struct as its Derived argument so that Clone copies the full reply, not
// just its base part. Passing another type's name here would make the static_cast in Clone wrong.
struct ChangeUsernameResponse : MessageRecord<ChangeUsernameResponse, "ChangeUsernameResponse", ResponseMessage> {
    // Result reports the outcome of the operation, while the inherited RequestValidityState is a
    // separate flag. Both default to their success value, so a reply built without setting them
    // reads as a success.
    Models::ChangeUsernameResult Result = Models::ChangeUsernameResult::OK;

    // Hides ResponseMessage::Fields() rather than extending it, so ValidityField has to be listed
    // again and kept last. Without it the validity flag would drop out of this reply's
    // description.
    static constexpr auto Fields()
    {
        return FieldList<
            Field<"Result", &ChangeUsernameResponse::Result>,
            ValidityField
        >{};
    }
};

struct BuyOneBoosterResponse;
struct BuyOneBoosterRequest : MessageRecord<BuyOneBoosterRequest, "BuyOneBoosterRequest"> {
    using Response = BuyOneBoosterResponse;
    std::int32_t BoosterID = 0;

    static constexpr auto Fields() { return FieldList<Field<"BoosterID", &BuyOneBoosterRequest::BoosterID>>{}; }
};

struct BuyOneBoosterResponse : MessageRecord<BuyOneBoosterResponse, "BuyOneBoosterResponse", ResponseMessage> {
    Models::BuyOneBoosterResponseResult Result = Models::BuyOneBoosterResponseResult::OK;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"Result", &BuyOneBoosterResponse::Result>,
            ValidityField
        >{};
    }
};

struct BuyBoosterBatchResponse;
// Carries only the id. The batch size and price in BoosterBuyProperties are not sent, so the
// request does not say which amounts the player was shown.
struct BuyBoosterBatchRequest : MessageRecord<BuyBoosterBatchRequest, "BuyBoosterBatchRequest"> {
    using Response = BuyBoosterBatchResponse;
    std::int32_t BoosterID = 0;

    static constexpr auto Fields() { return FieldList<Field<"BoosterID", &BuyBoosterBatchRequest::BoosterID>>{}; }
};

struct BuyBoosterBatchResponse : MessageRecord<BuyBoosterBatchResponse, "BuyBoosterBatchResponse", ResponseMessage> {
    Models::BuyBoosterBatchResponseResult Result = Models::BuyBoosterBatchResponseResult::OK;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"Result", &BuyBoosterBatchResponse::Result>,
            ValidityField
        >{};
    }
};

struct GetFreeBoosterResponse;
struct GetFreeBoosterRequest : MessageRecord<GetFreeBoosterRequest, "GetFreeBoosterRequest"> {
    using Response = GetFreeBoosterResponse;
    std::int32_t BoosterID = 0;

    static constexpr auto Fields() { return FieldList<Field<"BoosterID", &GetFreeBoosterRequest::BoosterID>>{}; }
};

struct GetFreeBoosterResponse : MessageRecord<GetFreeBoosterResponse, "GetFreeBoosterResponse", ResponseMessage> {
    Models::GetFreeBoosterResponseResult Result = Models::GetFreeBoosterResponseResult::OK;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"Result", &GetFreeBoosterResponse::Result>,
            ValidityField
        >{};
    }
};

struct GetBoosterFromAdResponse;
struct GetBoosterFromAdRequest : MessageRecord<GetBoosterFromAdRequest, "GetBoosterFromAdRequest"> {
    using Response = GetBoosterFromAdResponse;
    std::int32_t BoosterID = 0;

    static constexpr auto Fields() { return FieldList<Field<"BoosterID", &GetBoosterFromAdRequest::BoosterID>>{}; }
};

struct GetBoosterFromAdResponse
    : MessageRecord<GetBoosterFromAdResponse, "GetBoosterFromAdResponse", ResponseMessage> {
    Models::GetBoosterFromAdResponseResult Result = Models::GetBoosterFromAdResponseResult::OK;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"Result", &GetBoosterFromAdResponse::Result>,
            ValidityField
        >{};
    }
};

struct ResetBoosterFromAdResponse;
struct ResetBoosterFromAdRequest : MessageRecord<ResetBoosterFromAdRequest, "ResetBoosterFromAdRequest"> {
    using Response = ResetBoosterFromAdResponse;
    // An empty list still has to be declared: it states that the request has no fields of its own,
    // and the message base provides no Fields() to inherit.
    static constexpr auto Fields() { return FieldList<>{}; }
};

struct ResetBoosterFromAdResponse
    : MessageRecord<ResetBoosterFromAdResponse, "ResetBoosterFromAdResponse", ResponseMessage> {
    std::int32_t RemainedAdCountForToday = 0;
    std::optional<std::string> AdCountResetDateTimeString;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"RemainedAdCountForToday", &ResetBoosterFromAdResponse::RemainedAdCountForToday>,
            Field<"AdCountResetDateTimeString", &ResetBoosterFromAdResponse::AdCountResetDateTimeString>,
            ValidityField
        >{};
    }
};

struct GetLeaderboardsResponse;
struct GetLeaderboardsRequest : MessageRecord<GetLeaderboardsRequest, "GetLeaderboardsRequest"> {
    using Response = GetLeaderboardsResponse;
    static constexpr auto Fields() { return FieldList<>{}; }
};

struct GetLeaderboardsResponse : MessageRecord<GetLeaderboardsResponse, "GetLeaderboardsResponse", ResponseMessage> {
    // Two layers can be absent: the leaderboard itself and the Players list inside it. Test both
    // before reading rows.
    std::optional<Models::PlayersLeaderboard> GlobalLeaderboard;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"GlobalLeaderboard", &GetLeaderboardsResponse::GlobalLeaderboard>,
            ValidityField
        >{};
    }
};

struct ChangeAvatarResponse;
struct ChangeAvatarRequest : MessageRecord<ChangeAvatarRequest, "ChangeAvatarRequest"> {
    using Response = ChangeAvatarResponse;
    std::int32_t AvatarID = 0;

    static constexpr auto Fields() { return FieldList<Field<"AvatarID", &ChangeAvatarRequest::AvatarID>>{}; }
};

struct ChangeAvatarResponse : MessageRecord<ChangeAvatarResponse, "ChangeAvatarResponse", ResponseMessage> {
    Models::ChangeAvatarResult Result = Models::ChangeAvatarResult::OK;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"Result", &ChangeAvatarResponse::Result>,
            ValidityField
        >{};
    }
};

struct SpinWheelOfFortuneResponse;
struct SpinWheelOfFortuneRequest : MessageRecord<SpinWheelOfFortuneRequest, "SpinWheelOfFortuneRequest"> {
    using Response = SpinWheelOfFortuneResponse;
    static constexpr auto Fields() { return FieldList<>{}; }
};

struct SpinWheelOfFortuneResponse
    : MessageRecord<SpinWheelOfFortuneResponse, "SpinWheelOfFortuneResponse", ResponseMessage> {
    // The default 0 is also the first position of a zero-based list, so an unset index looks like
    // a win of the first entry. Check the index against the size of the list it is used on.
    std::int32_t RewardIndex = 0;
    // A list of id and count pairs, so one spin can report several boosters, in contrast to
    // ResourceInfo, which holds one. There is no coin amount in this reply.
    std::optional<std::vector<Models::BoosterResourceInfo>> BoostersInfo;
    std::optional<std::string> NextSpinDateTimeString;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"RewardIndex", &SpinWheelOfFortuneResponse::RewardIndex>,
            Field<"BoostersInfo", &SpinWheelOfFortuneResponse::BoostersInfo>,
            Field<"NextSpinDateTimeString", &SpinWheelOfFortuneResponse::NextSpinDateTimeString>,
            ValidityField
        >{};
    }
};

struct GetProfileResponse;
struct GetProfileRequest : MessageRecord<GetProfileRequest, "GetProfileRequest"> {
    using Response = GetProfileResponse;
    static constexpr auto Fields() { return FieldList<>{}; }
};

struct GetProfileResponse : MessageRecord<GetProfileResponse, "GetProfileResponse", ResponseMessage> {
    // The counters are independent values and nothing here keeps them consistent, for example
    // GamesCount with the sum of WinCount and LoseCount. Ratios need a guard, since GamesCount is
    // 0 by default.
    std::int32_t GamesCount = 0;
    std::int32_t WinCount = 0;
    std::int32_t LoseCount = 0;
    std::int32_t WinStreak = 0;
    std::int32_t MaxWinStreak = 0;
    std::int32_t DaysInGame = 0;
    std::int32_t HighestTrophy = 0;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"GamesCount", &GetProfileResponse::GamesCount>,
            Field<"WinCount", &GetProfileResponse::WinCount>,
            Field<"LoseCount", &GetProfileResponse::LoseCount>,
            Field<"WinStreak", &GetProfileResponse::WinStreak>,
            Field<"MaxWinStreak", &GetProfileResponse::MaxWinStreak>,
            Field<"DaysInGame", &GetProfileResponse::DaysInGame>,
            Field<"HighestTrophy", &GetProfileResponse::HighestTrophy>,
            ValidityField
        >{};
    }
};

// Claims the step at RewardIndex of PlayerData.PlayerProgressionRewards.
struct ClaimProgressionRewardResponse;
struct ClaimProgressionRewardRequest : MessageRecord<ClaimProgressionRewardRequest, "ClaimProgressionRewardRequest"> {
    using Response = ClaimProgressionRewardResponse;
    // A position in the list, not an id or a trophy amount, so it is only meaningful while sender
    // and receiver hold the list in the same order. The signed type also admits negative values,
    // which need a range check before indexing.
    std::int32_t RewardIndex = 0;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"RewardIndex", &ClaimProgressionRewardRequest::RewardIndex>
        >{};
    }
};

struct ClaimProgressionRewardResponse
    : MessageRecord<ClaimProgressionRewardResponse, "ClaimProgressionRewardResponse", ResponseMessage> {
    // There is no Result member, so unlike the purchase replies this one gives no reason for a
    // refusal; RequestValidityState is the only outcome it carries. The list is the same type that
    // ResponseMessage::Fields() returns.
    static constexpr auto Fields() { return FieldList<ValidityField>{}; }
};

} // namespace Quillmere::Models
