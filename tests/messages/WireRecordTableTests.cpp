// Every record of the catalogue against the bytes a peer expects: each key's name, its place in the map, the
// member that carries it and the wire form of its value, plus the union key for the records that travel on
// their own. The expected bytes are built here from the key lists of the protocol, never from the records'
// own field tables, so that a renamed, reordered, dropped or mis-wired key shows up as a byte difference.

#include "messages/RecordCodec.h"
#include "messages/Records.h"
#include "messages/UnionCodec.h"

#include "tests/messages/TestBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quillmere::Models {
namespace {

using Testing::Bytes;
using Testing::ToHex;

// Keys on the wire start at 0, so a negative number cannot clash with one. Code that turns a key
// into a byte or an index tests for this value first, because -1 would become ff as a byte and an
// enormous number as an index.
constexpr std::int32_t Nested = -1;  // a record that only travels inside another one

// One record with a distinct value in every member it sets, and the map a peer reads for it: each key with
// the bytes of its value, in writing order. Members left alone are absent (nil).
struct RecordCase {
    // For a record with a union key this has to equal what TypeName() returns after decoding,
    // because EveryUnionKeyReadsAsItsRecord compares the two. For a nested record it only labels a
    // failure.
    std::string Name;
    // Either Nested or a key from 0 to 54: Expected writes it as a single byte, and the union key
    // test uses it as an index into a table of 55 names.
    std::int32_t UnionKey;
    // Hides the record's type, so that cases for unrelated types fit in one vector. It returns the
    // full encoding, with the union header in front when the record has a key of its own.
    std::function<std::vector<std::uint8_t>()> Encode;
    // Key name first, then the value as hex text. Order matters because the comparison is byte for
    // byte, and a member left unset still needs its entry, with Nil as the value. The list can
    // hold at most 15 entries, the limit of the one-byte map header that Expected writes.
    std::vector<std::pair<std::string, std::string>> Keys;
};

// T has to be named at the call, since a generic lambda gives the compiler nothing to deduce it
// from. Once T is known, the lambda converts to a function taking T&, which is why the tables can
// write auto& r throughout.
template <class T>
RecordCase Case(std::string name, std::int32_t unionKey, std::function<void(T&)> set,
                std::vector<std::pair<std::string, std::string>> keys)
{
    // Nothing is encoded here. The setter moves into the closure, which must own it because the
    // closure outlives this call, and each run starts from a fresh default record, so encoding
    // twice gives the same bytes.
    auto encode = [unionKey, set = std::move(set)] {
        T record;
        set(record);
        // The compile-time test keeps the EncodeUnion call out of the instantiation for plain
        // structs that do not derive from Message. A struct of that kind listed with a union key
        // by mistake would be written as a bare map, and the header that Expected adds would make
        // the case fail.
        if constexpr (std::is_base_of_v<Message, T>) {
            // Deriving from Message is not enough to choose the union form: a case marked Nested
            // is written as a bare map whatever its base class is.
            if (unionKey != Nested) {
                return EncodeUnion(&record);
            }
        }
        // EncodeRecord writes into a buffer supplied by the caller, so it starts empty here and
        // holds nothing but this record's map.
        std::vector<std::uint8_t> out;
        EncodeRecord(record, out);
        return out;
    };
    // The members are filled by position, so this order has to follow the declaration order of
    // RecordCase.
    return {std::move(name), unionKey, std::move(encode), std::move(keys)};
}

// For requests that carry no data. The map is still written, as the single byte 80, so PingRequest
// with key 2 is expected as 92 d2 00 00 00 02 80.
template <class T>
RecordCase Empty(std::string name, std::int32_t unionKey)
{
    return Case<T>(std::move(name), unionKey, [](T&) {}, {});
}

// A reply whose only key is its validity; Invalid, so that a missing key cannot pass for the default.
template <class T>
RecordCase ValidityOnly(std::string name, std::int32_t unionKey)
{
    // With key 26, MovePawnResponse is expected as 92 d2 00 00 00 1a, then 81 for a map of one, b4
    // for a 20-byte string, the key's text, and 01.
    return Case<T>(std::move(name), unionKey, [](T& r) { r.RequestValidityState = RequestValidityState::Invalid; },
                   {{"RequestValidityState", "01"}});
}

// Builds the expected bytes from the case's literals alone and never calls the record encoder. A
// mistake in the encoder therefore cannot appear on both sides of the comparison and cancel out.
std::string Expected(const RecordCase& c)
{
    Bytes bytes;
    // A nested record has no envelope, so its expected bytes begin directly with the map header.
    if (c.UnionKey != Nested) {
        // The array of two, then the key always in the five-byte int32 form.
        bytes.Raw("92 d2 00 00 00");
        // This is the lowest byte of the big-endian int32; the three zero bytes above it were
        // written with the marker d2. Key 49 gives 31, so the five bytes read d2 00 00 00 31.
        bytes.Append(std::vector<std::uint8_t>{static_cast<std::uint8_t>(c.UnionKey)});
    }
    // The one-byte map header keeps the entry count in its low four bits: nine keys give 89 and no
    // keys give 80. A sixteenth key would turn the byte into 90, which is an empty array, so a
    // record that large needs the longer map header here.
    bytes.Append(std::vector<std::uint8_t>{static_cast<std::uint8_t>(0x80 | c.Keys.size())});
    // The entries go out in the order they are listed, which is what makes a reordered field show
    // up as a difference.
    for (const auto& [key, value] : c.Keys) {
        // The key is plain text and gets its string header from Str, while the value is already
        // hex and goes in as it stands. A value can therefore be a whole nested array or map, as
        // in the RoomPlayer case.
        bytes.Str(key).Raw(value);
    }
    // Comparing hex text instead of raw vectors lets a failed expectation print both encodings in
    // a form that can be read against the tables.
    return ToHex(bytes.Data());
}

// The value expected for an optional member that was left unset. The key itself is still written,
// so absence shows in the value and not as a shorter map.
constexpr const char* Nil = "c0";
constexpr const char* True = "c3";
// One-letter strings keep the tables short: a1 is the header of a one-byte string and 61 is the
// letter a. The next three constants differ only in the letter, which tells apart text members of
// the same record.
constexpr const char* TextA = "a1 61";
constexpr const char* TextB = "a1 62";
constexpr const char* TextC = "a1 63";
constexpr const char* TextD = "a1 64";
// The enumerator Invalid has the number 1, and enumerations travel as plain integers. The constant
// shares its name with the enumerator but holds the expected hex text, which is why the setters
// spell out RequestValidityState::Invalid.
constexpr const char* Invalid = "01";

// The cases are built anew on each call, and two tests call this function: the byte comparison and
// the union key check.
std::vector<RecordCase> ConnectionRecords()
{
    return {
        Case<AuthenticateRequest>("AuthenticateRequest", 0,
            [](auto& r) {
                // Six of the seven members are text, so each gets its own letter. If two of them
                // were wired to each other's keys, the letters would appear under the wrong names
                // and the bytes would differ.
                r.DeviceID = "a";
                // Myket is the third enumerator and so has the value 2, which gives the byte 02. A
                // value other than 0 also shows that the member itself was written and not a zero
                // default.
                r.Market = Market::Myket;
                r.AppVersion = "b";
                r.DeviceName = "c";
                r.DeviceModel = "d";
                r.DeviceOS = "e";
                r.Country = "f";
            },
            {{"DeviceID", TextA}, {"Market", "02"}, {"AppVersion", TextB}, {"DeviceName", TextC},
             {"DeviceModel", TextD}, {"DeviceOS", "a1 65"}, {"Country", "a1 66"}}),
        Case<AuthenticateResponse>("AuthenticateResponse", 1,
            [](auto& r) {
                // ForceUpdate is the last of four results, numbered from 0, hence 03. PlayerData,
                // GeneralConfigs and VersionCheckMessages stay unset here and are expected as nil
                // at their own places in the map.
                r.Result = AuthenticateResponseResult::ForceUpdate;
                r.ServerCurrentDateTimeString = "a";
                r.RequestValidityState = RequestValidityState::Invalid;
            },
            {{"Result", "03"}, {"PlayerData", Nil}, {"GeneralConfigs", Nil}, {"ServerCurrentDateTimeString", TextA},
             {"VersionCheckMessages", Nil}, {"RequestValidityState", Invalid}}),
        Case<PlayerDataAfterAuthenticate>("PlayerDataAfterAuthenticate", Nested,
            [](auto& r) {
                // The four numbers count up from 1 in key order, skipping the two text members, so
                // a number under the wrong key is easy to trace back to its member.
                r.PlayerID = 1;
                r.Username = "a";
                r.Email = "b";
                r.AvatarID = 2;
                r.Coin = 3;
                r.Trophy = 4;
            },
            {{"PlayerID", "01"}, {"Username", TextA}, {"Email", TextB}, {"AvatarID", "02"}, {"Coin", "03"},
             {"Trophy", "04"}}),
        Case<GeneralConfigs>("GeneralConfigs", Nested,
            [](auto& r) { r.AdNetworksInOrder = std::vector{AdNetwork::Admob, AdNetwork::Adivery}; },
            {{"AdNetworksInOrder", "92 02 01"}, {"Avatars", Nil}, {"CheckInternetConnection", Nil}}),
        Case<Avatar>("Avatar", Nested, [](auto& r) { r.ID = 5; }, {{"ID", "05"}}),
        Case<CheckInternetConnection>("CheckInternetConnection", Nested,
            [](auto& r) {
                // 300 does not fit in one byte, so the shortest form is the two-byte unsigned one:
                // cd, then 01 2c, since 1 * 256 + 44 = 300. This is the one case in these tables
                // whose integer needs more than a single byte.
                r.PingTimeoutMilliseconds = 300;
                // A list of text nests its elements directly: 91 announces one element, and a1 61
                // is that element.
                r.IPs = std::vector<std::string>{"a"};
            },
            {{"PingTimeoutMilliseconds", "cd 01 2c"}, {"IPs", "91 a1 61"}}),
        Case<VersionCheckMessages>("VersionCheckMessages", Nested,
            [](auto& r) {
                // Two languages and two kinds of message give four text members with similar
                // names. The letters a to d follow the writing order, with English before Farsi in
                // each pair.
                r.ForceUpdateMessageEn = "a";
                r.ForceUpdateMessageFa = "b";
                r.RecommendedUpdateMessageEn = "c";
                r.RecommendedUpdateMessageFa = "d";
            },
            {{"ForceUpdateMessageEn", TextA}, {"ForceUpdateMessageFa", TextB}, {"RecommendedUpdateMessageEn", TextC},
             {"RecommendedUpdateMessageFa", TextD}}),
        Empty<PingRequest>("PingRequest", 2),
        Case<PingResponse>("PingResponse", 3,
            [](auto& r) {
                r.HasConnection = true;
                r.RequestValidityState = RequestValidityState::Invalid;
            },
            {{"HasConnection", True}, {"RequestValidityState", Invalid}}),
        Case<ReconnectRequest>("ReconnectRequest", 4, [](auto& r) { r.DeviceID = "a"; }, {{"DeviceID", TextA}}),
        Case<ReconnectResponse>("ReconnectResponse", 5,
            [](auto& r) {
                r.Result = ReconnectResponseResult::Error;
                r.IsInRoom = true;
                r.RequestValidityState = RequestValidityState::Invalid;
            },
            {{"Result", "01"}, {"IsInRoom", True}, {"RequestValidityState", Invalid}}),
        Case<LoginWithGoogleRequest>("LoginWithGoogleRequest", 10, [](auto& r) { r.Email = "a"; },
            {{"Email", TextA}}),
        Case<LoginWithGoogleResponse>("LoginWithGoogleResponse", 11,
            [](auto& r) {
                r.Result = LoginWithGoogleResponseResult::PlayerDeviceIDChanged;
                r.RequestValidityState = RequestValidityState::Invalid;
            },
            {{"Result", "01"}, {"RequestValidityState", Invalid}}),
        Empty<GetPlayerDataRequest>("GetPlayerDataRequest", 44),
        Case<GetPlayerDataResponse>("GetPlayerDataResponse", 45,
            [](auto& r) { r.RequestValidityState = RequestValidityState::Invalid; },
            {{"PlayerData", Nil}, {"RequestValidityState", Invalid}}),
        Case<PlayerData>("PlayerData", Nested,
            [](auto& r) {
                r.Coin = 1;
                r.Trophy = 2;
            },
            {{"Coin", "01"}, {"Trophy", "02"}, {"PlayerBoostersData", Nil}, {"WheelOfFortuneConfig", Nil},
             {"PlayerProgressionRewards", Nil}}),
        Case<ResponseMessage>("ResponseMessage", Nested,
            [](auto& r) { r.RequestValidityState = RequestValidityState::Invalid; },
            {{"RequestValidityState", Invalid}}),
        Case<ErrorMessage>("ErrorMessage", Nested,
            [](auto& r) {
                // The reply's own key comes first and RequestValidityState last, an order that
                // holds for every reply in these tables with more than one key.
                r.Message = "a";
                r.RequestValidityState = RequestValidityState::Invalid;
            },
            {{"Message", TextA}, {"RequestValidityState", Invalid}}),
        Case<SuccessMessage>("SuccessMessage", Nested,
            [](auto& r) {
                r.Message = "a";
                r.RequestValidityState = RequestValidityState::Invalid;
            },
            {{"Message", TextA}, {"RequestValidityState", Invalid}}),
    };
}

std::vector<RecordCase> MatchRecords()
{
    return {
        Case<FindMatchRequest>("FindMatchRequest", 22, [](auto& r) { r.BoosterID = 7; }, {{"BoosterID", "07"}}),
        Case<FindMatchResponse>("FindMatchResponse", 23,
            [](auto& r) {
                r.Result = FindMatchResponseResult::NotEnoughResource;
                r.RequestValidityState = RequestValidityState::Invalid;
            },
            {{"Result", "01"}, {"RequestValidityState", Invalid}}),
        Case<MatchStartEvent>("MatchStartEvent", 24,
            [](auto& r) {
                r.MatchStartDateTimeString = "a";
                r.MatchEndDateTimeString = "b";
            },
            {{"RoomPlayers", Nil}, {"MatchStartDateTimeString", TextA}, {"MatchEndDateTimeString", TextB}}),
        Case<RoomPlayer>("RoomPlayer", Nested, [](auto& r) { r.RoomPlayerInfo.emplace(); },
            // A nested record is written with its own keys, every one of them, defaults included.
            {{"RoomPlayerInfo", ToHex(Bytes().Raw("85").Str("PlayerID").Raw("00").Str("Username").Raw(Nil)
                                          .Str("Avatar").Raw("00").Str("BoosterID").Raw("00").Str("Trophy")
                                          .Raw("00").Data())},
             {"PlayerRoundInfo", Nil}}),
        Case<RoomPlayerInfo>("RoomPlayerInfo", Nested,
            [](auto& r) {
                r.PlayerID = 1;
                r.Username = "a";
                r.Avatar = 2;
                r.BoosterID = 3;
                r.Trophy = 4;
            },
            {{"PlayerID", "01"}, {"Username", TextA}, {"Avatar", "02"}, {"BoosterID", "03"}, {"Trophy", "04"}}),
        Case<PlayerRoundInfo>("PlayerRoundInfo", Nested,
            [](auto& r) {
                // The list is written as an array header followed by its elements: 92 for two
                // elements, then 05 and 06.
                r.Dices = std::vector<std::int32_t>{5, 6};
                // Enumerations inside a list are written as integers too. Grenade is the fifth
                // token, with the value 4, so the list is expected as 91 04.
                r.TileTokens = std::vector{TileToken::Grenade};
                r.Position = 1;
                r.Health = 2;
                r.NukeChargeAmount = 3;
                r.BoosterChargeAmount = 4;
                r.IsFirstDiceLocked = true;
                r.RemainingRollingDicesToUnlockFirstDice = 8;
            },
            // The last key is 38 bytes long, so it takes the str8 header (d9 26).
            {{"Dices", "92 05 06"}, {"TileTokens", "91 04"}, {"Position", "01"}, {"Health", "02"},
             {"NukeChargeAmount", "03"}, {"BoosterChargeAmount", "04"}, {"BoosterGameplayProperties", Nil},
             {"IsFirstDiceLocked", True}, {"RemainingRollingDicesToUnlockFirstDice", "08"}}),
        Case<BoosterGameplayProperties>("BoosterGameplayProperties", Nested,
            [](auto& r) {
                r.DiceNumber = 6;
                r.RequiredDicesToFill = 3;
            },
            {{"DiceNumber", "06"}, {"RequiredDicesToFill", "03"}}),
        Case<MovePawnRequest>("MovePawnRequest", 25, [](auto& r) { r.DiceIndex = 1; }, {{"DiceIndex", "01"}}),
        ValidityOnly<MovePawnResponse>("MovePawnResponse", 26),
        Case<OpponentMovePawnEvent>("OpponentMovePawnEvent", 27, [](auto& r) { r.DiceIndex = 1; },
            {{"DiceIndex", "01"}}),
        Empty<MovePawnEndedRequest>("MovePawnEndedRequest", 28),
        Case<MovePawnEndedResponse>("MovePawnEndedResponse", 29,
            [](auto& r) { r.RequestValidityState = RequestValidityState::Invalid; },
            {{"PlayerRoundInfo", Nil}, {"RequestValidityState", Invalid}}),
        Case<OpponentMovePawnEndedEvent>("OpponentMovePawnEndedEvent", 30, [](auto&) {},
            {{"PlayerRoundInfo", Nil}}),
        Case<PlayerStatusUpdatedEvent>("PlayerStatusUpdatedEvent", 31,
            [](auto& r) {
                // PlayerID is 1 and Action is 4, so the event's two leading integers cannot be
                // exchanged without changing the bytes.
                r.PlayerID = 1;
                r.Action = PlayerAction::GotHitWithGrenade;
                // A negative value down to -32 fits in one byte as its two's complement: 256 - 20
                // = 236, which is ec. This covers the sign, which the positive numbers elsewhere
                // in the record would not.
                r.ChangeAmount = -20;
                r.FinalHealth = 2;
            },
            {{"PlayerID", "01"}, {"Action", "04"}, {"ChangeAmount", "ec"}, {"FinalHealth", "02"}}),
        Empty<PlayerBackRequest>("PlayerBackRequest", 32),
        Case<PlayerBackResponse>("PlayerBackResponse", 33,
            [](auto& r) {
                r.MatchEndDateTimeString = "a";
                r.RequestValidityState = RequestValidityState::Invalid;
            },
            {{"RoomPlayers", Nil}, {"MatchEndDateTimeString", TextA}, {"RequestValidityState", Invalid}}),
        Empty<UseNukeRequest>("UseNukeRequest", 34),
        ValidityOnly<UseNukeResponse>("UseNukeResponse", 35),
        Empty<UseBoosterRequest>("UseBoosterRequest", 36),
        ValidityOnly<UseBoosterResponse>("UseBoosterResponse", 37),
        Case<BoosterActivatedEvent>("BoosterActivatedEvent", 38,
            [](auto& r) {
                r.PlayerID = 1;
                // Gives the optional list a value that is itself empty. It is expected as 90, an
                // array of no elements, whereas a list never set is expected as c0; the two must
                // stay distinct on the wire.
                r.PlayersRoundInfo.emplace();
            },
            {{"PlayerID", "01"}, {"PlayersRoundInfo", "90"}}),
        Empty<ResignRequest>("ResignRequest", 39),
        ValidityOnly<ResignResponse>("ResignResponse", 40),
        Case<MatchEndEvent>("MatchEndEvent", 41,
            [](auto& r) {
                // Draw is numbered 2, after Win and Lose.
                r.Result = GameResult::Draw;
                r.PlayersHealth = std::vector<std::int32_t>{3, 4};
                // Another one-byte negative: 256 - 5 = 251, which is fb. CoinChange next to it
                // stays positive, so the two change amounts cannot be confused.
                r.TrophyChange = -5;
                r.CoinChange = 6;
            },
            {{"Result", "02"}, {"PlayersHealth", "92 03 04"}, {"TrophyChange", "fb"}, {"CoinChange", "06"}}),
    };
}

std::vector<RecordCase> MenuRecords()
{
    return {
        Case<ChangeUsernameRequest>("ChangeUsernameRequest", 6, [](auto& r) { r.NewUsername = "a"; },
            {{"NewUsername", TextA}}),
        Case<ChangeUsernameResponse>("ChangeUsernameResponse", 7,
            [](auto& r) {
                r.Result = ChangeUsernameResult::IsRepetitive;
                r.RequestValidityState = RequestValidityState::Invalid;
            },
            {{"Result", "01"}, {"RequestValidityState", Invalid}}),
        Case<BuyOneBoosterRequest>("BuyOneBoosterRequest", 12, [](auto& r) { r.BoosterID = 1; },
            {{"BoosterID", "01"}}),
        Case<BuyOneBoosterResponse>("BuyOneBoosterResponse", 13,
            [](auto& r) {
                // The number behind AlreadyHasBooster depends on the enumeration: it is 3 here,
                // where NotUnlocked comes before it, but 2 in GetFreeBoosterResponseResult further
                // down. The expected byte has to be taken from the reply's own enumeration.
                r.Result = BuyOneBoosterResponseResult::AlreadyHasBooster;
                r.RequestValidityState = RequestValidityState::Invalid;
            },
            {{"Result", "03"}, {"RequestValidityState", Invalid}}),
        Case<BuyBoosterBatchRequest>("BuyBoosterBatchRequest", 14, [](auto& r) { r.BoosterID = 2; },
            {{"BoosterID", "02"}}),
        Case<BuyBoosterBatchResponse>("BuyBoosterBatchResponse", 15,
            [](auto& r) {
                r.Result = BuyBoosterBatchResponseResult::NotUnlocked;
                r.RequestValidityState = RequestValidityState::Invalid;
            },
            {{"Result", "02"}, {"RequestValidityState", Invalid}}),
        Case<GetFreeBoosterRequest>("GetFreeBoosterRequest", 16, [](auto& r) { r.BoosterID = 3; },
            {{"BoosterID", "03"}}),
        Case<GetFreeBoosterResponse>("GetFreeBoosterResponse", 17,
            [](auto& r) {
                // Value 2 in this enumeration, which has only OK and NotAvailable before it.
                r.Result = GetFreeBoosterResponseResult::AlreadyHasBooster;
                r.RequestValidityState = RequestValidityState::Invalid;
            },
            {{"Result", "02"}, {"RequestValidityState", Invalid}}),
        Case<GetBoosterFromAdRequest>("GetBoosterFromAdRequest", 18, [](auto& r) { r.BoosterID = 4; },
            {{"BoosterID", "04"}}),
        Case<GetBoosterFromAdResponse>("GetBoosterFromAdResponse", 19,
            [](auto& r) {
                r.Result = GetBoosterFromAdResponseResult::NoRemainedAd;
                r.RequestValidityState = RequestValidityState::Invalid;
            },
            {{"Result", "01"}, {"RequestValidityState", Invalid}}),
        Empty<ResetBoosterFromAdRequest>("ResetBoosterFromAdRequest", 20),
        Case<ResetBoosterFromAdResponse>("ResetBoosterFromAdResponse", 21,
            [](auto& r) {
                r.RemainedAdCountForToday = 3;
                r.AdCountResetDateTimeString = "a";
                r.RequestValidityState = RequestValidityState::Invalid;
            },
            {{"RemainedAdCountForToday", "03"}, {"AdCountResetDateTimeString", TextA},
             {"RequestValidityState", Invalid}}),
        Case<PlayerBoostersData>("PlayerBoostersData", Nested,
            [](auto& r) {
                // The two counts differ, 1 and 2, and the date text stands between them. Both
                // booster lists are left unset and are expected as nil at the head of the map.
                r.RemainedAdCountForToday = 1;
                r.AdCountResetDateTimeString = "a";
                r.AdIntervalMinutes = 2;
            },
            {{"MenuBoosters", Nil}, {"UnlockedBoosters", Nil}, {"RemainedAdCountForToday", "01"},
             {"AdCountResetDateTimeString", TextA}, {"AdIntervalMinutes", "02"}}),
        Case<MenuBooster>("MenuBooster", Nested,
            [](auto& r) {
                r.Id = 1;
                r.IsActive = true;
                // MineBooster is the last of eight types, so it is written as 07. Together with
                // Rarity, whose Legendary is 02, it checks two enumerations lying side by side in
                // one map.
                r.Type = BoosterType::MineBooster;
                r.Rarity = Rarity::Legendary;
            },
            {{"Id", "01"}, {"IsActive", True}, {"Type", "07"}, {"Rarity", "02"}, {"UnlockProperties", Nil},
             {"BuyProperties", Nil}, {"GetForFreeProperties", Nil}, {"GetFromAdProperties", Nil},
             {"GameplayProperties", Nil}}),
        Case<BoosterUnlockProperties>("BoosterUnlockProperties", Nested,
            [](auto& r) {
                r.HasRequiredTrophyToUnlock = true;
                r.RequiredTrophyToUnlock = 1;
            },
            {{"HasRequiredTrophyToUnlock", True}, {"RequiredTrophyToUnlock", "01"}}),
        Case<BoosterBuyProperties>("BoosterBuyProperties", Nested,
            [](auto& r) {
                // The three numbers skip over the flag between them, so the expected map reads 01,
                // c3, 02, 03 in key order.
                r.OneBoosterRequiredCoin = 1;
                r.CanBuyInBatch = true;
                r.BoosterCountInBatch = 2;
                r.BatchRequiredCoin = 3;
            },
            {{"OneBoosterRequiredCoin", "01"}, {"CanBuyInBatch", True}, {"BoosterCountInBatch", "02"},
             {"BatchRequiredCoin", "03"}}),
        Case<BoosterGetForFreeProperties>("BoosterGetForFreeProperties", Nested,
            [](auto& r) { r.CanGetForFree = true; }, {{"CanGetForFree", True}}),
        Case<BoosterGetFromAdProperties>("BoosterGetFromAdProperties", Nested,
            [](auto& r) { r.CanGetFromAd = true; }, {{"CanGetFromAd", True}}),
        Case<UnlockedMenuBoosterData>("UnlockedMenuBoosterData", Nested,
            [](auto& r) {
                r.BoosterID = 1;
                r.RemainedAmount = 2;
                r.NextAvailableForFreeDateTimeString = "a";
            },
            {{"BoosterID", "01"}, {"RemainedAmount", "02"}, {"NextAvailableForFreeDateTimeString", TextA}}),
        Case<PlayerWheelOfFortuneConfig>("PlayerWheelOfFortuneConfig", Nested,
            [](auto& r) { r.NextSpinDateTimeString = "a"; },
            {{"WheelOfFortuneRewards", Nil}, {"NextSpinDateTimeString", TextA}}),
        Case<WheelOfFortuneReward>("WheelOfFortuneReward", Nested, [](auto& r) { r.Coin = 1; },
            {{"Coin", "01"}, {"BundleBooster", Nil}}),
        Case<BundleBooster>("BundleBooster", Nested,
            [](auto& r) {
                r.BoosterCount = 1;
                // Random is the eighth kind and is written as 07. BoostersChances stays unset and
                // is expected as nil, even though the key that names the kind is present.
                r.BundleBoosterType = BundleBoosterType::Random;
            },
            {{"BoosterCount", "01"}, {"BundleBoosterType", "07"}, {"BoostersChances", Nil}}),
        // Note the lower-case final letter of this one key.
        Case<BundleBoosterChance>("BundleBoosterChance", Nested, [](auto& r) { r.BoosterId = 1; },
            {{"BoosterId", "01"}}),
        Empty<SpinWheelOfFortuneRequest>("SpinWheelOfFortuneRequest", 48),
        Case<SpinWheelOfFortuneResponse>("SpinWheelOfFortuneResponse", 49,
            [](auto& r) {
                // The reward is sent as an index and BoostersInfo is left unset, so the map still
                // has four entries, with nil in second place.
                r.RewardIndex = 1;
                r.NextSpinDateTimeString = "a";
                r.RequestValidityState = RequestValidityState::Invalid;
            },
            {{"RewardIndex", "01"}, {"BoostersInfo", Nil}, {"NextSpinDateTimeString", TextA},
             {"RequestValidityState", Invalid}}),
        Case<PlayerProgressionReward>("PlayerProgressionReward", Nested,
            [](auto& r) { r.PlayerProgressionRewardStatus = PlayerProgressionRewardStatus::Claimed; },
            {{"ProgressionReward", Nil}, {"PlayerProgressionRewardStatus", "02"}}),
        Case<ProgressionReward>("ProgressionReward", Nested, [](auto& r) { r.RequiredTrophy = 1; },
            {{"RequiredTrophy", "01"}, {"ResourceInfo", Nil}}),
        Case<ResourceInfo>("ResourceInfo", Nested, [](auto& r) { r.Coin = 1; }, {{"Coin", "01"}, {"Booster", Nil}}),
        Case<BoosterResourceInfo>("BoosterResourceInfo", Nested,
            [](auto& r) {
                r.ID = 1;
                r.Count = 2;
            },
            {{"ID", "01"}, {"Count", "02"}}),
        Case<ClaimProgressionRewardRequest>("ClaimProgressionRewardRequest", 52, [](auto& r) { r.RewardIndex = 1; },
            {{"RewardIndex", "01"}}),
        ValidityOnly<ClaimProgressionRewardResponse>("ClaimProgressionRewardResponse", 53),
        Empty<GetLeaderboardsRequest>("GetLeaderboardsRequest", 42),
        Case<GetLeaderboardsResponse>("GetLeaderboardsResponse", 43,
            [](auto& r) { r.RequestValidityState = RequestValidityState::Invalid; },
            {{"GlobalLeaderboard", Nil}, {"RequestValidityState", Invalid}}),
        Case<PlayersLeaderboard>("PlayersLeaderboard", Nested, [](auto& r) { r.YourRank = "a"; },
            {{"Players", Nil}, {"YourRank", TextA}}),
        Case<LeaderboardPlayerInfo>("LeaderboardPlayerInfo", Nested,
            [](auto& r) {
                r.Rank = 1;
                r.PlayerID = 2;
                r.Username = "a";
                r.AvatarID = 3;
                r.Score = 4;
            },
            {{"Rank", "01"}, {"PlayerID", "02"}, {"Username", TextA}, {"AvatarID", "03"}, {"Score", "04"}}),
        Empty<GetProfileRequest>("GetProfileRequest", 50),
        Case<GetProfileResponse>("GetProfileResponse", 51,
            [](auto& r) {
                // Seven counters in a row, numbered 1 to 7 in writing order. If WinCount and
                // LoseCount traded places, for example, 03 would stand where 02 is expected.
                r.GamesCount = 1;
                r.WinCount = 2;
                r.LoseCount = 3;
                r.WinStreak = 4;
                r.MaxWinStreak = 5;
                r.DaysInGame = 6;
                r.HighestTrophy = 7;
                r.RequestValidityState = RequestValidityState::Invalid;
            },
            {{"GamesCount", "01"}, {"WinCount", "02"}, {"LoseCount", "03"}, {"WinStreak", "04"},
             {"MaxWinStreak", "05"}, {"DaysInGame", "06"}, {"HighestTrophy", "07"},
             {"RequestValidityState", Invalid}}),
        Case<ChangeAvatarRequest>("ChangeAvatarRequest", 46, [](auto& r) { r.AvatarID = 1; }, {{"AvatarID", "01"}}),
        Case<ChangeAvatarResponse>("ChangeAvatarResponse", 47,
            [](auto& r) {
                r.Result = ChangeAvatarResult::NotActive;
                r.RequestValidityState = RequestValidityState::Invalid;
            },
            {{"Result", "01"}, {"RequestValidityState", Invalid}}),
    };
}

// Shared by the three table tests. An empty vector would pass without checking anything, so the
// coverage of union keys is tested separately in EveryUnionKeyReadsAsItsRecord.
void ExpectEveryRecordAsThePeerReadsIt(const std::vector<RecordCase>& cases)
{
    for (const RecordCase& c : cases) {
        // EXPECT rather than ASSERT lets the loop continue, so one run reports every record that
        // differs. The name is added because a pair of hex strings does not show which record it
        // belongs to.
        EXPECT_EQ(ToHex(c.Encode()), Expected(c)) << c.Name;
    }
}

// The three tests divide the catalogue only so that a failure points to its group; each record is
// encoded and compared on its own.
TEST(WireRecordTable, ConnectionAndAccountRecords) { ExpectEveryRecordAsThePeerReadsIt(ConnectionRecords()); }
TEST(WireRecordTable, MatchRecords) { ExpectEveryRecordAsThePeerReadsIt(MatchRecords()); }
TEST(WireRecordTable, MenuRecords) { ExpectEveryRecordAsThePeerReadsIt(MenuRecords()); }

TEST(WireRecordTable, EveryUnionKeyReadsAsItsRecord)
{
    // Keys 0 to 53 less 8 and 9, each read back from an empty map under it; 8, 9 and 54 have no record.
    std::vector<std::string> names(55);
    // The three vectors are temporaries held by the braced list, which lives until the loop ends,
    // so the references taken from it stay valid throughout.
    for (const auto& cases : {ConnectionRecords(), MatchRecords(), MenuRecords()}) {
        for (const RecordCase& c : cases) {
            // Nested records have no key to look up, and -1 cast to an index would make at()
            // throw.
            if (c.UnionKey != Nested) {
                // A slot that is already filled means two records claim the same key. The at()
                // call also does the range check: a key above 54 throws and fails the test before
                // the unchecked access below is reached.
                EXPECT_TRUE(names.at(static_cast<std::size_t>(c.UnionKey)).empty()) << "key " << c.UnionKey;
                names[static_cast<std::size_t>(c.UnionKey)] = c.Name;
            }
        }
    }
    // A one-byte counter is enough because the table has 55 entries; it would wrap around and
    // never finish if the table grew to more than 255. Its type also lets it go straight into the
    // byte list without a narrowing conversion.
    for (std::uint8_t key = 0; key < names.size(); ++key) {
        // The key is sent here as a single byte, although our own writer uses the five-byte form,
        // so this also checks that the reader takes the short one. The map is 80, empty, so every
        // record must decode with all of its keys missing.
        const DecodeResult decoded = DecodeUnion(std::vector<std::uint8_t>{0x92, key, 0x80});
        // This holds for the keys without a record as well: an unknown key has to decode without
        // an error and leave Value empty. The key is printed as an int because a std::uint8_t
        // would be streamed as a character.
        ASSERT_TRUE(decoded) << "key " << int(key) << ": " << decoded.ErrorText;
        const bool known = !names[key].empty();
        // Checks the tables themselves before they are used as a reference. If the case for a
        // record were deleted, its name would be empty and this line would report the key.
        EXPECT_EQ(known, key != 8 && key != 9 && key != 54) << "key " << int(key);
        // Value is tested before it is used, since keys 8, 9 and 54 yield none. Those compare an
        // empty string with the empty slot in names, so one expectation serves known and unknown
        // keys alike.
        EXPECT_EQ(decoded.Value ? decoded.Value->TypeName() : std::string(), names[key]) << "key " << int(key);
    }
}

// The numbers of every enumeration on the wire: each name at its value, and nothing past the last one.
struct EnumCase {
    const char* Enum;
    // Takes a plain integer so that enumerations of different types can share one array and one
    // loop.
    std::function<std::string(std::int32_t)> NameOf;
    std::vector<std::string> NamesInValueOrder;  // the value of each is its index
};

// E is deduced from the name function, so a call lists only that function and the names. The names
// are literals from the protocol, which keeps the check independent of the enumeration's own
// declaration.
template <class E>
EnumCase Enum(const char* name, const char* (*nameOf)(E), std::vector<std::string> names)
{
    // The cast also lets through a number with no enumerator, which the check past the end relies
    // on. Returning std::string makes the comparisons go by content, where two const char* would
    // be compared by address.
    return {name, [nameOf](std::int32_t value) { return std::string(nameOf(static_cast<E>(value))); },
            std::move(names)};
}

TEST(WireRecordTable, EnumerationValues)
{
    // The position in each list is the claim being tested: for Market, CafeBazaar is 0,
    // GooglePlayStore 1 and Myket 2. A new enumerator has to be added at the place that matches
    // its number.
    const EnumCase cases[] = {
        Enum("RequestValidityState", RequestValidityStateName, {"Valid", "Invalid"}),
        Enum("Market", MarketName, {"CafeBazaar", "GooglePlayStore", "Myket"}),
        Enum("AuthenticateResponseResult", AuthenticateResponseResultName,
             {"OK", "LoggedInByDifferentDeviceID", "NewerVersionAvailable", "ForceUpdate"}),
        Enum("AdNetwork", AdNetworkName, {"Tapsell", "Adivery", "Admob"}),
        Enum("ReconnectResponseResult", ReconnectResponseResultName, {"OK", "Error"}),
        Enum("LoginWithGoogleResponseResult", LoginWithGoogleResponseResultName,
             {"EmailSetForThisUser", "PlayerDeviceIDChanged"}),
        Enum("FindMatchResponseResult", FindMatchResponseResultName, {"OK", "NotEnoughResource"}),
        Enum("TileToken", TileTokenName, {"None", "Health", "Damage", "Nuke", "Grenade"}),
        Enum("PlayerAction", PlayerActionName,
             {"GotHealth", "ChargedNuke", "GotHitWithNormalDamage", "GotHitWithNuke", "GotHitWithGrenade"}),
        Enum("GameResult", GameResultName, {"Win", "Lose", "Draw"}),
        Enum("BuyOneBoosterResponseResult", BuyOneBoosterResponseResultName,
             {"OK", "NotEnoughCoin", "NotUnlocked", "AlreadyHasBooster"}),
        Enum("BuyBoosterBatchResponseResult", BuyBoosterBatchResponseResultName,
             {"OK", "NotEnoughCoin", "NotUnlocked"}),
        Enum("GetFreeBoosterResponseResult", GetFreeBoosterResponseResultName,
             {"OK", "NotAvailable", "AlreadyHasBooster"}),
        Enum("GetBoosterFromAdResponseResult", GetBoosterFromAdResponseResultName,
             {"OK", "NoRemainedAd", "AlreadyHasBooster"}),
        Enum("BoosterType", BoosterTypeName,
             {"LockBooster", "NukeForceBooster", "AttackBooster", "EpicBooster", "ShieldBooster", "NukePlusBooster",
              "BombPlusBooster", "MineBooster"}),
        Enum("Rarity", RarityName, {"Common", "Gold", "Legendary"}),
        Enum("BundleBoosterType", BundleBoosterTypeName,
             {"Specific", "RandomCommon", "RandomGold", "RandomLegendary", "RandomCommonGold", "RandomCommonLegendary",
              "RandomGoldLegendary", "Random"}),
        Enum("PlayerProgressionRewardStatus", PlayerProgressionRewardStatusName, {"CantClaim", "CanClaim", "Claimed"}),
        Enum("ChangeUsernameResult", ChangeUsernameResultName, {"OK", "IsRepetitive"}),
        Enum("ChangeAvatarResult", ChangeAvatarResultName, {"OK", "NotActive"}),
    };
    for (const EnumCase& c : cases) {
        const auto count = static_cast<std::int32_t>(c.NamesInValueOrder.size());
        for (std::int32_t value = 0; value < count; ++value) {
            // An enumerator inserted in the middle shifts the ones after it, and each shifted
            // number is reported with the name of its enumeration.
            EXPECT_EQ(c.NameOf(value), c.NamesInValueOrder[static_cast<std::size_t>(value)]) << c.Enum << " " << value;
        }
        // The count is the first number past the list, 3 for Market. If an enumerator with a name
        // is appended to the code but not to the table, this number gets a name other than Unknown
        // and the test fails.
        EXPECT_EQ(c.NameOf(count), "Unknown") << c.Enum << " " << count;
    }
}

} // namespace
} // namespace Quillmere::Models
