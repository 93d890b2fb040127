// Every union member of the catalogue with its key, for the tests and tools that walk all of them.
#pragma once

#include "messages/Records.h"

#include <cstdint>

namespace Quillmere::Models::Testing {

// Ties a message type to its union key at compile time. It holds no data, so both halves are read
// from the type alone: for Keyed<PingRequest, 2>, Type is PingRequest and UnionKey is 2, and no
// message object has to be built.
template <class T, std::int32_t Key>
struct Keyed {
    using Type = T;
    // A constant expression, so code walking the list can use the key as a template argument or in
    // a static_assert.
    static constexpr std::int32_t UnionKey = Key;
};

// Carries its entries purely as a parameter pack. A function template that takes
// MemberList<Members...> can deduce the pack from an empty AllUnionMembers value and expand it
// once per entry. The list below goes from key 7 straight to 10, so a key can't be worked out from
// an entry's position. Two entries with one key would still compile.
template <class... Members>
struct MemberList {};

using AllUnionMembers = MemberList<
    Keyed<AuthenticateRequest, 0>,
    Keyed<AuthenticateResponse, 1>,
    Keyed<PingRequest, 2>,
    Keyed<PingResponse, 3>,
    Keyed<ReconnectRequest, 4>,
    Keyed<ReconnectResponse, 5>,
    Keyed<ChangeUsernameRequest, 6>,
    Keyed<ChangeUsernameResponse, 7>,
    Keyed<LoginWithGoogleRequest, 10>,
    Keyed<LoginWithGoogleResponse, 11>,
    Keyed<BuyOneBoosterRequest, 12>,
    Keyed<BuyOneBoosterResponse, 13>,
    Keyed<BuyBoosterBatchRequest, 14>,
    Keyed<BuyBoosterBatchResponse, 15>,
    Keyed<GetFreeBoosterRequest, 16>,
    Keyed<GetFreeBoosterResponse, 17>,
    Keyed<GetBoosterFromAdRequest, 18>,
    Keyed<GetBoosterFromAdResponse, 19>,
    Keyed<ResetBoosterFromAdRequest, 20>,
    Keyed<ResetBoosterFromAdResponse, 21>,
    Keyed<FindMatchRequest, 22>,
    Keyed<FindMatchResponse, 23>,
    Keyed<MatchStartEvent, 24>,
    Keyed<MovePawnRequest, 25>,
    Keyed<MovePawnResponse, 26>,
    Keyed<OpponentMovePawnEvent, 27>,
    Keyed<MovePawnEndedRequest, 28>,
    Keyed<MovePawnEndedResponse, 29>,
    Keyed<OpponentMovePawnEndedEvent, 30>,
    Keyed<PlayerStatusUpdatedEvent, 31>,
    Keyed<PlayerBackRequest, 32>,
    Keyed<PlayerBackResponse, 33>,
    Keyed<UseNukeRequest, 34>,
    Keyed<UseNukeResponse, 35>,
    Keyed<UseBoosterRequest, 36>,
    Keyed<UseBoosterResponse, 37>,
    Keyed<BoosterActivatedEvent, 38>,
    Keyed<ResignRequest, 39>,
    Keyed<ResignResponse, 40>,
    Keyed<MatchEndEvent, 41>,
    Keyed<GetLeaderboardsRequest, 42>,
    Keyed<GetLeaderboardsResponse, 43>,
    Keyed<GetPlayerDataRequest, 44>,
    Keyed<GetPlayerDataResponse, 45>,
    Keyed<ChangeAvatarRequest, 46>,
    Keyed<ChangeAvatarResponse, 47>,
    Keyed<SpinWheelOfFortuneRequest, 48>,
    Keyed<SpinWheelOfFortuneResponse, 49>,
    Keyed<GetProfileRequest, 50>,
    Keyed<GetProfileResponse, 51>,
    Keyed<ClaimProgressionRewardRequest, 52>,
    Keyed<ClaimProgressionRewardResponse, 53>
>;

} // namespace Quillmere::Models::Testing
