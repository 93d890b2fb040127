// Records that open and keep up the connection: authentication, ping, reconnect, Google link, player data.
#pragma once

#include "messages/MenuMessages.h"
#include "messages/FieldList.h"
#include "messages/Message.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quillmere::Models {

// The store the build is distributed through.
enum class Market : std::int32_t { CafeBazaar = 0, GooglePlayStore = 1, Myket = 2 };
const char* MarketName(Market value);

// The numbers are written out because the enum is an int32 field of AuthenticateResponse.
// Reordering the names is harmless while each keeps its number, but renumbering changes what a
// peer built with the old values understands.
enum class AuthenticateResponseResult : std::int32_t {
    OK = 0,
    LoggedInByDifferentDeviceID = 1,
    NewerVersionAvailable = 2,
    ForceUpdate = 3,
};
const char* AuthenticateResponseResultName(AuthenticateResponseResult value);

enum class AdNetwork : std::int32_t { Tapsell = 0, Adivery = 1, Admob = 2 };
const char* AdNetworkName(AdNetwork value);

enum class ReconnectResponseResult : std::int32_t { OK = 0, Error = 1 };
const char* ReconnectResponseResultName(ReconnectResponseResult value);

// Both values name an outcome and neither means failure, so Result alone cannot report an error.
// Zero is EmailSetForThisUser, which is also what a response nobody filled in holds.
enum class LoginWithGoogleResponseResult : std::int32_t { EmailSetForThisUser = 0, PlayerDeviceIDChanged = 1 };
const char* LoginWithGoogleResponseResultName(LoginWithGoogleResponseResult value);

// The player's basic profile; Email is absent when no Google account is linked.
struct PlayerDataAfterAuthenticate {
    std::int32_t PlayerID = 0;
    // An empty optional means the text is absent, which differs from a present but empty text;
    // test for a value before reading it.
    std::optional<std::string> Username;
    std::optional<std::string> Email;
    std::int32_t AvatarID = 0;
    std::int32_t Coin = 0;
    std::int32_t Trophy = 0;

    // The table, not the struct, decides what goes on the wire and in which order: a member left
    // out of it is not carried. Keys are literals apart from the member names, so renaming a
    // member keeps its key. EncodeKey turns "PlayerID" (8 characters) into 9 bytes: the header
    // 0xa0 | 8 = 0xa8, then the name.
    static constexpr auto Fields()
    {
        return FieldList<
            Field<"PlayerID", &PlayerDataAfterAuthenticate::PlayerID>,
            Field<"Username", &PlayerDataAfterAuthenticate::Username>,
            Field<"Email", &PlayerDataAfterAuthenticate::Email>,
            Field<"AvatarID", &PlayerDataAfterAuthenticate::AvatarID>,
            Field<"Coin", &PlayerDataAfterAuthenticate::Coin>,
            Field<"Trophy", &PlayerDataAfterAuthenticate::Trophy>
        >{};
    }
};

// A nested record: it has a field table, which makes it a WireRecord, but no MessageRecord base
// and so no message name of its own. GeneralConfigs carries a list of them.
struct Avatar {
    std::int32_t ID = 0;

    static constexpr auto Fields() { return FieldList<Field<"ID", &Avatar::ID>>{}; }
};

struct CheckInternetConnection {
    std::int32_t PingTimeoutMilliseconds = 0;
    // Has three states: no list, an empty list and a filled one. Code that loops over the
    // addresses must check the optional first.
    std::optional<std::vector<std::string>> IPs;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"PingTimeoutMilliseconds", &CheckInternetConnection::PingTimeoutMilliseconds>,
            Field<"IPs", &CheckInternetConnection::IPs>
        >{};
    }
};

// Server-wide settings for the client.
struct GeneralConfigs {
    // The position in the list carries the order, not the enum's number: {Admob, Tapsell} puts 2
    // before 0. Sorting the list or storing it as a set would lose that.
    std::optional<std::vector<Models::AdNetwork>> AdNetworksInOrder;
    std::optional<std::vector<Models::Avatar>> Avatars;
    // The member takes the name of its type, so the type is written with Models:: to keep the two
    // apart inside this struct. The type must also be defined above, because std::optional stores
    // its value in place and needs a complete type.
    std::optional<Models::CheckInternetConnection> CheckInternetConnection;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"AdNetworksInOrder", &GeneralConfigs::AdNetworksInOrder>,
            Field<"Avatars", &GeneralConfigs::Avatars>,
            Field<"CheckInternetConnection", &GeneralConfigs::CheckInternetConnection>
        >{};
    }
};

// The four texts are optional independently of one another, so having one says nothing about the
// others.
struct VersionCheckMessages {
    std::optional<std::string> ForceUpdateMessageEn;
    std::optional<std::string> ForceUpdateMessageFa;
    std::optional<std::string> RecommendedUpdateMessageEn;
    std::optional<std::string> RecommendedUpdateMessageFa;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"ForceUpdateMessageEn", &VersionCheckMessages::ForceUpdateMessageEn>,
            Field<"ForceUpdateMessageFa", &VersionCheckMessages::ForceUpdateMessageFa>,
            Field<"RecommendedUpdateMessageEn", &VersionCheckMessages::RecommendedUpdateMessageEn>,
            Field<"RecommendedUpdateMessageFa", &VersionCheckMessages::RecommendedUpdateMessageFa>
        >{};
    }
};

// The player's main-menu data.
struct PlayerData {
    std::int32_t Coin = 0;
    std::int32_t Trophy = 0;
    std::optional<Models::PlayerBoostersData> PlayerBoostersData;
    // The member and its wire key leave out the "Player" that begins the type's name. The key in
    // the table below must stay "WheelOfFortuneConfig".
    std::optional<Models::PlayerWheelOfFortuneConfig> WheelOfFortuneConfig;
    std::optional<std::vector<Models::PlayerProgressionReward>> PlayerProgressionRewards;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"Coin", &PlayerData::Coin>,
            Field<"Trophy", &PlayerData::Trophy>,
            Field<"PlayerBoostersData", &PlayerData::PlayerBoostersData>,
            Field<"WheelOfFortuneConfig", &PlayerData::WheelOfFortuneConfig>,
            Field<"PlayerProgressionRewards", &PlayerData::PlayerProgressionRewards>
        >{};
    }
};

// Declared ahead because the request names its response in the Response alias before that struct
// is defined; an incomplete type is enough for an alias. The other request and response pairs here
// follow the same pattern.
struct AuthenticateResponse;
struct AuthenticateRequest : MessageRecord<AuthenticateRequest, "AuthenticateRequest"> {
    using Response = AuthenticateResponse;
    std::optional<std::string> DeviceID;
    // Starts as CafeBazaar, whose value is 0, and there is no "unknown" value. A sender that
    // forgets to set it therefore reports a real store.
    Models::Market Market = Models::Market::CafeBazaar;
    std::optional<std::string> AppVersion;
    std::optional<std::string> DeviceName;
    std::optional<std::string> DeviceModel;
    std::optional<std::string> DeviceOS;
    std::optional<std::string> Country;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"DeviceID", &AuthenticateRequest::DeviceID>,
            Field<"Market", &AuthenticateRequest::Market>,
            Field<"AppVersion", &AuthenticateRequest::AppVersion>,
            Field<"DeviceName", &AuthenticateRequest::DeviceName>,
            Field<"DeviceModel", &AuthenticateRequest::DeviceModel>,
            Field<"DeviceOS", &AuthenticateRequest::DeviceOS>,
            Field<"Country", &AuthenticateRequest::Country>
        >{};
    }
};

struct AuthenticateResponse : MessageRecord<AuthenticateResponse, "AuthenticateResponse", ResponseMessage> {
    // A newly built response already says OK, so code that reports another outcome must set this
    // explicitly.
    Models::AuthenticateResponseResult Result = Models::AuthenticateResponseResult::OK;
    // Holds the short PlayerDataAfterAuthenticate, not the PlayerData record defined above.
    // GetPlayerDataResponse uses the same key "PlayerData" for that other record, so the key alone
    // does not tell which layout follows.
    std::optional<Models::PlayerDataAfterAuthenticate> PlayerData;
    std::optional<Models::GeneralConfigs> GeneralConfigs;
    // Kept as the received text; this record has no accessor that converts it, unlike the match
    // times in MatchStartEvent.
    std::optional<std::string> ServerCurrentDateTimeString;
    std::optional<Models::VersionCheckMessages> VersionCheckMessages;

    static constexpr auto Fields()
    {
        // ValidityField closes the table of every response in this header, after the record's own
        // fields. Because the table gives the writing order, a new field placed after it would be
        // written after it too.
        return FieldList<
            Field<"Result", &AuthenticateResponse::Result>,
            Field<"PlayerData", &AuthenticateResponse::PlayerData>,
            Field<"GeneralConfigs", &AuthenticateResponse::GeneralConfigs>,
            Field<"ServerCurrentDateTimeString", &AuthenticateResponse::ServerCurrentDateTimeString>,
            Field<"VersionCheckMessages", &AuthenticateResponse::VersionCheckMessages>,
            ValidityField
        >{};
    }
};

struct PingResponse;
struct PingRequest : MessageRecord<PingRequest, "PingRequest"> {
    using Response = PingResponse;
    // An empty table still has to be there: WireRecord tests for Fields(), not for a field count,
    // so a request with Count 0 remains a record.
    static constexpr auto Fields() { return FieldList<>{}; }
};

// HasConnection false: the server considers this client disconnected.
struct PingResponse : MessageRecord<PingResponse, "PingResponse", ResponseMessage> {
    // Starts false, so a response built without setting it tells the client that it is
    // disconnected.
    bool HasConnection = false;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"HasConnection", &PingResponse::HasConnection>,
            ValidityField
        >{};
    }
};

struct ReconnectResponse;
struct ReconnectRequest : MessageRecord<ReconnectRequest, "ReconnectRequest"> {
    using Response = ReconnectResponse;
    std::optional<std::string> DeviceID;

    static constexpr auto Fields() { return FieldList<Field<"DeviceID", &ReconnectRequest::DeviceID>>{}; }
};

struct ReconnectResponse : MessageRecord<ReconnectResponse, "ReconnectResponse", ResponseMessage> {
    // Unlike HasConnection in PingResponse, the default here is the good outcome: an unfilled
    // response reads as OK with IsInRoom false.
    Models::ReconnectResponseResult Result = Models::ReconnectResponseResult::OK;
    bool IsInRoom = false;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"Result", &ReconnectResponse::Result>,
            Field<"IsInRoom", &ReconnectResponse::IsInRoom>,
            ValidityField
        >{};
    }
};

struct LoginWithGoogleResponse;
struct LoginWithGoogleRequest : MessageRecord<LoginWithGoogleRequest, "LoginWithGoogleRequest"> {
    using Response = LoginWithGoogleResponse;
    std::optional<std::string> Email;

    static constexpr auto Fields() { return FieldList<Field<"Email", &LoginWithGoogleRequest::Email>>{}; }
};

struct LoginWithGoogleResponse : MessageRecord<LoginWithGoogleResponse, "LoginWithGoogleResponse", ResponseMessage> {
    Models::LoginWithGoogleResponseResult Result = Models::LoginWithGoogleResponseResult::EmailSetForThisUser;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"Result", &LoginWithGoogleResponse::Result>,
            ValidityField
        >{};
    }
};

struct GetPlayerDataResponse;
struct GetPlayerDataRequest : MessageRecord<GetPlayerDataRequest, "GetPlayerDataRequest"> {
    using Response = GetPlayerDataResponse;
    static constexpr auto Fields() { return FieldList<>{}; }
};

struct GetPlayerDataResponse : MessageRecord<GetPlayerDataResponse, "GetPlayerDataResponse", ResponseMessage> {
    // Being optional, it keeps "no data" apart from a player whose Coin and Trophy are both 0.
    std::optional<Models::PlayerData> PlayerData;

    static constexpr auto Fields()
    {
        return FieldList<
            Field<"PlayerData", &GetPlayerDataResponse::PlayerData>,
            ValidityField
        >{};
    }
};

} // namespace Quillmere::Models
