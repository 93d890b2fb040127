// Records of matchmaking and match play: the room, per-player state, match requests and events.
#pragma once

#include "messages/DateTime.h"
#include "messages/FieldList.h"
#include "messages/InlineVector.h"
#include "messages/Message.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quillmere::Models {

// The token lying on one tile of a track.
enum class TileToken : std::int32_t { None = 0, Health = 1, Damage = 2, Nuke = 3, Grenade = 4 };
// The numbers are written out in the enum, so reordering its names changes no value.
const char* TileTokenName(TileToken value);

// What happened to a player, as a status update reports it.
enum class PlayerAction : std::int32_t {
    // Zero is a real action, not a "nothing happened" value, so a zero-initialized PlayerAction
    // reads as GotHealth.
    GotHealth = 0,
    ChargedNuke = 1,
    GotHitWithNormalDamage = 2,
    GotHitWithNuke = 3,
    GotHitWithGrenade = 4,
};
const char* PlayerActionName(PlayerAction value);

// The outcome of a match for the player receiving the event.
enum class GameResult : std::int32_t { Win = 0, Lose = 1, Draw = 2 };
const char* GameResultName(GameResult value);

enum class FindMatchResponseResult : std::int32_t { OK = 0, NotEnoughResource = 1 };
const char* FindMatchResponseResultName(FindMatchResponseResult value);

// How a booster charges in a match: each die of DiceNumber adds one, RequiredDicesToFill fill it.
struct BoosterGameplayProperties {
    std::int32_t DiceNumber = 0;
    std::int32_t RequiredDicesToFill = 0;

    // The order of the list is the writing order, and the quoted text is the wire key. Renaming a
    // member leaves the wire format alone; changing the quoted text does not.
    static constexpr auto Fields()
    {
        return FieldList<
            Field<"DiceNumber", &BoosterGameplayProperties::DiceNumber>,
            Field<"RequiredDicesToFill", &BoosterGameplayProperties::RequiredDicesToFill>
        >{};
    }
};

// Who a room player is; PlayerID 0 marks a computer opponent.
struct RoomPlayerInfo {
    // The default is also the bot mark, so a default-constructed info answers true to IsBot until
    // an id is set.
    std::int32_t PlayerID = 0;
    // An empty optional and an empty name are different values; check for presence before reading
    // the text.
    std::optional<std::string> Username;
    std::int32_t Avatar = 0;
    std::int32_t BoosterID = 0;
    std::int32_t Trophy = 0;

    bool IsBot() const { return PlayerID == 0; }

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"PlayerID", &RoomPlayerInfo::PlayerID>,
            Field<"Username", &RoomPlayerInfo::Username>,
            Field<"Avatar", &RoomPlayerInfo::Avatar>,
            Field<"BoosterID", &RoomPlayerInfo::BoosterID>,
            Field<"Trophy", &RoomPlayerInfo::Trophy>
        >{};
    }
};

// A player's two dice and the tokens of the 24 tiles of one track: the lists a match sends on every move, kept
// inside their records so that reading one costs no allocation.
using DiceList = InlineVector<std::int32_t, 2>;
using TileTokenList = InlineVector<TileToken, 24>;

// One player's board state.
struct PlayerRoundInfo {
    std::optional<DiceList> Dices;
    std::optional<TileTokenList> TileTokens;
    std::int32_t Position = 0;
    std::int32_t Health = 0;
    std::int32_t NukeChargeAmount = 0;
    std::int32_t BoosterChargeAmount = 0;
    // The member has the same name as its type, so the type is written with Models::. Inside this
    // struct the plain name means the member.
    std::optional<Models::BoosterGameplayProperties> BoosterGameplayProperties;
    bool IsFirstDiceLocked = false;
    std::int32_t RemainingRollingDicesToUnlockFirstDice = 0;

    // NOTE: written out for the reason RoomPlayer's is: a defaulted constructor makes the decoder zero-fill the
    // whole record (192 bytes, most of it the lists' inline storage) before setting its members.
    PlayerRoundInfo() {}

    // A member added to this struct reaches the wire only once it is listed here as well.
    static constexpr auto Fields()
    {
        return FieldList<
            Field<"Dices", &PlayerRoundInfo::Dices>,
            Field<"TileTokens", &PlayerRoundInfo::TileTokens>,
            Field<"Position", &PlayerRoundInfo::Position>,
            Field<"Health", &PlayerRoundInfo::Health>,
            Field<"NukeChargeAmount", &PlayerRoundInfo::NukeChargeAmount>,
            Field<"BoosterChargeAmount", &PlayerRoundInfo::BoosterChargeAmount>,
            Field<"BoosterGameplayProperties", &PlayerRoundInfo::BoosterGameplayProperties>,
            Field<"IsFirstDiceLocked", &PlayerRoundInfo::IsFirstDiceLocked>,
            Field<"RemainingRollingDicesToUnlockFirstDice", &PlayerRoundInfo::RemainingRollingDicesToUnlockFirstDice>
        >{};
    }
};

// One of the two players of a room with its state.
struct RoomPlayer {
    // Empty when the info is missing, which IsBot treats differently from an info whose PlayerID
    // is 0: the first gives false, the second true.
    std::optional<Models::RoomPlayerInfo> RoomPlayerInfo;
    std::optional<Models::PlayerRoundInfo> PlayerRoundInfo;

    // NOTE: written out rather than defaulted: a defaulted constructor makes every element a decoder appends
    // to a list be zero-filled first (184 bytes), which both optionals make pointless.
    RoomPlayer() {}
    // Takes the info by value and moves it in, leaving PlayerRoundInfo empty. Being explicit, it
    // keeps a bare info from turning into a player silently.
    explicit RoomPlayer(Models::RoomPlayerInfo info) : RoomPlayerInfo(std::move(info)) {}

    // A player without its info cannot be told to be the computer, so it counts as a person.
    bool IsBot() const { return RoomPlayerInfo && RoomPlayerInfo->IsBot(); }

    // Both entries are nested records with field tables of their own, so a player is written as a
    // record holding two records.
    static constexpr auto Fields()
    {
        return FieldList<
            Field<"RoomPlayerInfo", &RoomPlayer::RoomPlayerInfo>,
            Field<"PlayerRoundInfo", &RoomPlayer::PlayerRoundInfo>
        >{};
    }
};

// The two players of a room, held inside the record that lists them.
using RoomPlayerList = InlineVector<RoomPlayer, 2>;

struct FindMatchResponse;
struct FindMatchRequest : MessageRecord<FindMatchRequest, "FindMatchRequest"> {
    using Response = FindMatchResponse;
    std::int32_t BoosterID = 0;

    static constexpr auto Fields() { return FieldList<Field<"BoosterID", &FindMatchRequest::BoosterID>>{}; }
};

struct FindMatchResponse : MessageRecord<FindMatchResponse, "FindMatchResponse", ResponseMessage> {
    // A new response already reads as OK, so a refusal has to be set by whoever fills it in.
    Models::FindMatchResponseResult Result = Models::FindMatchResponseResult::OK;

    // ValidityField closes the list of each response in this file, so validity is written after
    // the response's own fields.
    static constexpr auto Fields() { return FieldList<Field<"Result", &FindMatchResponse::Result>, ValidityField>{}; }
};

// The server starts a match; RoomPlayers is in room order.
struct MatchStartEvent : MessageRecord<MatchStartEvent, "MatchStartEvent"> {
    std::optional<RoomPlayerList> RoomPlayers;
    // The raw server text is kept and sent as it is; local time exists only in the accessors, so
    // re-encoding the record does not shift the time.
    std::optional<std::string> MatchStartDateTimeString;
    std::optional<std::string> MatchEndDateTimeString;

    // The two texts in the local clock, converted on every call through ServerDateTimeHook.
    DateTime MatchStartDateTime() const { return ServerToLocalDateTime(MatchStartDateTimeString.value_or("")); }
    // value_or makes a temporary string that lives until this call returns. A hook that keeps the
    // string_view for later would be left with a dangling one.
    DateTime MatchEndDateTime() const { return ServerToLocalDateTime(MatchEndDateTimeString.value_or("")); }

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"RoomPlayers", &MatchStartEvent::RoomPlayers>,
            Field<"MatchStartDateTimeString", &MatchStartEvent::MatchStartDateTimeString>,
            Field<"MatchEndDateTimeString", &MatchStartEvent::MatchEndDateTimeString>
        >{};
    }
};

// Moves the pawn with die 0 (first) or 1 (second).
struct MovePawnResponse;
struct MovePawnRequest : MessageRecord<MovePawnRequest, "MovePawnRequest"> {
    using Response = MovePawnResponse;
    std::int32_t DiceIndex = 0;

    static constexpr auto Fields() { return FieldList<Field<"DiceIndex", &MovePawnRequest::DiceIndex>>{}; }
};

struct MovePawnResponse : MessageRecord<MovePawnResponse, "MovePawnResponse", ResponseMessage> {
    static constexpr auto Fields() { return FieldList<ValidityField>{}; }
};

struct OpponentMovePawnEvent : MessageRecord<OpponentMovePawnEvent, "OpponentMovePawnEvent"> {
    std::int32_t DiceIndex = 0;

    static constexpr auto Fields() { return FieldList<Field<"DiceIndex", &OpponentMovePawnEvent::DiceIndex>>{}; }
};

// Sent when the local pawn has finished walking.
struct MovePawnEndedResponse;
struct MovePawnEndedRequest : MessageRecord<MovePawnEndedRequest, "MovePawnEndedRequest"> {
    using Response = MovePawnEndedResponse;
    static constexpr auto Fields() { return FieldList<>{}; }
};

struct MovePawnEndedResponse : MessageRecord<MovePawnEndedResponse, "MovePawnEndedResponse", ResponseMessage> {
    std::optional<Models::PlayerRoundInfo> PlayerRoundInfo;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"PlayerRoundInfo", &MovePawnEndedResponse::PlayerRoundInfo>,
            ValidityField
        >{};
    }
};

// Same state as in MovePawnEndedResponse, but as an event it has no ResponseMessage base and so no
// ValidityField.
struct OpponentMovePawnEndedEvent : MessageRecord<OpponentMovePawnEndedEvent, "OpponentMovePawnEndedEvent"> {
    std::optional<Models::PlayerRoundInfo> PlayerRoundInfo;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"PlayerRoundInfo", &OpponentMovePawnEndedEvent::PlayerRoundInfo>
        >{};
    }
};

struct PlayerStatusUpdatedEvent : MessageRecord<PlayerStatusUpdatedEvent, "PlayerStatusUpdatedEvent"> {
    std::int32_t PlayerID = 0;
    Models::PlayerAction Action = Models::PlayerAction::GotHealth;
    // Nothing here ties this to FinalHealth or fixes its sign; the two are independent integers,
    // and Action tells what kind of change it was.
    std::int32_t ChangeAmount = 0;
    std::int32_t FinalHealth = 0;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"PlayerID", &PlayerStatusUpdatedEvent::PlayerID>,
            Field<"Action", &PlayerStatusUpdatedEvent::Action>,
            Field<"ChangeAmount", &PlayerStatusUpdatedEvent::ChangeAmount>,
            Field<"FinalHealth", &PlayerStatusUpdatedEvent::FinalHealth>
        >{};
    }
};

// Asks for the whole room state after the client was away.
struct PlayerBackResponse;
struct PlayerBackRequest : MessageRecord<PlayerBackRequest, "PlayerBackRequest"> {
    using Response = PlayerBackResponse;
    static constexpr auto Fields() { return FieldList<>{}; }
};

struct PlayerBackResponse : MessageRecord<PlayerBackResponse, "PlayerBackResponse", ResponseMessage> {
    std::optional<RoomPlayerList> RoomPlayers;
    std::optional<std::string> MatchEndDateTimeString;

    // Converted anew on each call, so a value taken before the hook is installed can differ from
    // one taken after. Call again instead of storing the result early.
    DateTime MatchEndDateTime() const { return ServerToLocalDateTime(MatchEndDateTimeString.value_or("")); }

    // There is no start time among these fields, unlike in MatchStartEvent; a client that needs it
    // has to keep the earlier one.
    static constexpr auto Fields()
    {
        return FieldList<
            Field<"RoomPlayers", &PlayerBackResponse::RoomPlayers>,
            Field<"MatchEndDateTimeString", &PlayerBackResponse::MatchEndDateTimeString>,
            ValidityField
        >{};
    }
};

struct UseNukeResponse;
struct UseNukeRequest : MessageRecord<UseNukeRequest, "UseNukeRequest"> {
    using Response = UseNukeResponse;
    static constexpr auto Fields() { return FieldList<>{}; }
};

struct UseNukeResponse : MessageRecord<UseNukeResponse, "UseNukeResponse", ResponseMessage> {
    static constexpr auto Fields() { return FieldList<ValidityField>{}; }
};

struct UseBoosterResponse;
struct UseBoosterRequest : MessageRecord<UseBoosterRequest, "UseBoosterRequest"> {
    using Response = UseBoosterResponse;
    static constexpr auto Fields() { return FieldList<>{}; }
};

struct UseBoosterResponse : MessageRecord<UseBoosterResponse, "UseBoosterResponse", ResponseMessage> {
    static constexpr auto Fields() { return FieldList<ValidityField>{}; }
};

struct BoosterActivatedEvent : MessageRecord<BoosterActivatedEvent, "BoosterActivatedEvent"> {
    std::int32_t PlayerID = 0;
    // The elements are bare board states without a RoomPlayerInfo, so only their position in the
    // list can tell whose state each one is. PlayerID above does not label them.
    std::optional<std::vector<Models::PlayerRoundInfo>> PlayersRoundInfo;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"PlayerID", &BoosterActivatedEvent::PlayerID>,
            Field<"PlayersRoundInfo", &BoosterActivatedEvent::PlayersRoundInfo>
        >{};
    }
};

struct ResignResponse;
struct ResignRequest : MessageRecord<ResignRequest, "ResignRequest"> {
    using Response = ResignResponse;
    static constexpr auto Fields() { return FieldList<>{}; }
};

struct ResignResponse : MessageRecord<ResignResponse, "ResignResponse", ResponseMessage> {
    static constexpr auto Fields() { return FieldList<ValidityField>{}; }
};

struct MatchEndEvent : MessageRecord<MatchEndEvent, "MatchEndEvent"> {
    // Win is value 0 and the default, so an event built without setting Result reports a victory.
    Models::GameResult Result = Models::GameResult::Win;
    // Plain numbers without player ids, so the list order has to be kept; it may also be missing
    // altogether.
    std::optional<std::vector<std::int32_t>> PlayersHealth;
    // Signed, like CoinChange, so a loss can be carried as a negative number.
    std::int32_t TrophyChange = 0;
    std::int32_t CoinChange = 0;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"Result", &MatchEndEvent::Result>,
            Field<"PlayersHealth", &MatchEndEvent::PlayersHealth>,
            Field<"TrophyChange", &MatchEndEvent::TrophyChange>,
            Field<"CoinChange", &MatchEndEvent::CoinChange>
        >{};
    }
};

} // namespace Quillmere::Models
