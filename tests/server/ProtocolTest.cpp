// The game protocol over loopback: the authentication gate, the menu requests, matchmaking, a whole match,
// reconnection, and malformed input that closes only its own connection.

#include "tests/server/TestClient.h"
#include "tests/server/TestSupport.h"

#include "messages/Frame.h"
#include "messages/Records.h"

#include <gtest/gtest.h>

namespace Quillmere::Server::Testing {
namespace {

namespace M = Models;
using M::RequestValidityState;
using namespace std::chrono_literals;

// Each test gets its own server on its own temporary folder, and clients reach it through its game
// port. Tests call StartServer first, because Player and the clients need the port.
class ProtocolTest : public ::testing::Test {
protected:
    // The defaults suit a lone player: no wait before the computer joins, and a match of 5
    // seconds. The adjust callback runs after them and can override them, as the pairing test does
    // with a wait of 60. A failed ASSERT_TRUE leaves this method but not the calling test.
    void StartServer(const std::function<void(ServerOptions&)>& adjust = {}) {
        ServerOptions options = LoopbackOptions(folder.Path());
        options.BotAfterSeconds = 0;
        options.MatchSeconds = 5;
        if (adjust)
            adjust(options);
        server = std::make_unique<RunningServer>(options);
        ASSERT_TRUE(server->Started());
    }

    // A connected client that has authenticated as deviceId.
    std::unique_ptr<TestClient> Player(const std::string& deviceId, int* playerId = nullptr) {
        auto client = std::make_unique<TestClient>();
        EXPECT_TRUE(client->Connect(server->GamePort()));
        M::AuthenticateRequest request;
        request.DeviceID = deviceId;
        request.AppVersion = "1.0.0";
        request.Market = M::Market::GooglePlayStore;
        auto reply = client->Call<M::AuthenticateResponse>(request);
        EXPECT_TRUE(reply);
        // Without a reply playerId keeps its earlier value, which is why callers start it at 0.
        if (reply && playerId)
            *playerId = reply->PlayerData->PlayerID;
        return client;
    }

    // Declared before the server, so the server is destroyed first, while its folder still exists.
    TemporaryDirectory folder;
    std::unique_ptr<RunningServer> server;
};

// One connection goes through the whole sequence, so the same client is seen refused and later
// served. HasConnection in the ping reply is how the test observes the gate without touching an
// account.
TEST_F(ProtocolTest, BeforeAuthenticationOnlyPingIsAnswered) {
    StartServer();
    TestClient client;
    ASSERT_TRUE(client.Connect(server->GamePort()));

    auto ping = client.Call<M::PingResponse>(M::PingRequest{});
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->RequestValidityState, RequestValidityState::Valid);
    EXPECT_FALSE(ping->HasConnection);

    // Every other request gets its own reply type, marked Invalid.
    auto data = client.Call<M::GetPlayerDataResponse>(M::GetPlayerDataRequest{});
    ASSERT_TRUE(data);
    EXPECT_EQ(data->RequestValidityState, RequestValidityState::Invalid);
    // A refused request must also come back without account data, not just with the Invalid mark.
    EXPECT_FALSE(data->PlayerData);
    M::BuyOneBoosterRequest buy;
    buy.BoosterID = 1;
    auto bought = client.Call<M::BuyOneBoosterResponse>(buy);
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->RequestValidityState, RequestValidityState::Invalid);
    M::FindMatchRequest find;
    find.BoosterID = 1;
    auto found = client.Call<M::FindMatchResponse>(find);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->RequestValidityState, RequestValidityState::Invalid);
    auto resigned = client.Call<M::ResignResponse>(M::ResignRequest{});
    ASSERT_TRUE(resigned);
    EXPECT_EQ(resigned->RequestValidityState, RequestValidityState::Invalid);

    // A reconnect with an unknown device does not open the gate either.
    M::ReconnectRequest reconnect;
    reconnect.DeviceID = "never-seen";
    auto reconnected = client.Call<M::ReconnectResponse>(reconnect);
    ASSERT_TRUE(reconnected);
    EXPECT_EQ(reconnected->Result, M::ReconnectResponseResult::Error);
    // The failed reconnect must leave the connection as it was: still answered, still not tied to
    // a player.
    EXPECT_FALSE(client.Call<M::PingResponse>(M::PingRequest{})->HasConnection);

    M::AuthenticateRequest authenticate;
    authenticate.DeviceID = "gate-device";
    auto authenticated = client.Call<M::AuthenticateResponse>(authenticate);
    ASSERT_TRUE(authenticated);
    EXPECT_EQ(authenticated->Result, M::AuthenticateResponseResult::OK);
    EXPECT_TRUE(client.Call<M::PingResponse>(M::PingRequest{})->HasConnection);
    // The same request on the same connection as before, so the authentication in between is what
    // turns Invalid into Valid.
    data = client.Call<M::GetPlayerDataResponse>(M::GetPlayerDataRequest{});
    ASSERT_TRUE(data);
    EXPECT_EQ(data->RequestValidityState, RequestValidityState::Valid);
}

// Requests written back to back in one go, across the authentication gate and with records the server does not
// know, each get one reply, in order, with the negated request id.
TEST_F(ProtocolTest, PipelinedRequestsAreEachAnsweredOnceInOrder) {
    StartServer();
    TestClient client;
    ASSERT_TRUE(client.Connect(server->GamePort()));

    M::AuthenticateRequest authenticate;
    authenticate.DeviceID = "pipelined-device";
    M::BuyOneBoosterRequest buy;
    buy.BoosterID = 2;
    M::FindMatchRequest find;
    find.BoosterID = 3;
    M::ChangeAvatarRequest avatar;
    avatar.AvatarID = 11;
    const M::PingRequest ping;
    const M::GetPlayerDataRequest data;
    // A reply type, which is not valid as a request. Together with the nullptr entries it shows
    // that a record the server cannot use still takes up an id and still gets an answer.
    const M::PingResponse notARequest;
    // Ids run from 1 to 15 and the authentication is number 6, so requests 1 to 5 meet a closed
    // gate and 7 to 15 an open one. Some of them reach the database and others do not, so a quick
    // answer that overtook a slower one would show up as a wrong order.
    const std::vector<const M::Message*> requests = {&ping,  &data, &buy,   &notARequest, nullptr, &authenticate,
                                                     &data,  &buy,  &find,  &avatar,      &ping,   nullptr,
                                                     &notARequest, &data, &ping};
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < requests.size(); ++i)
        M::AppendFrame(bytes, static_cast<std::int32_t>(i + 1), requests[i]);
    ASSERT_TRUE(client.SendBytes(bytes));

    std::vector<std::int32_t> expected;
    for (std::size_t i = 0; i < requests.size(); ++i)
        expected.push_back(-static_cast<std::int32_t>(i + 1));
    // Comparing the whole sequence, -1 down to -15, catches a missing, doubled or swapped reply in
    // one check.
    EXPECT_EQ(client.ReadReplyIds(requests.size(), 5000ms), expected);
    // Listens a little longer, because a duplicate could arrive after the expected replies were
    // all read.
    EXPECT_TRUE(client.ReadReplyIds(1, 300ms).empty()) << "no request is answered twice";
}

// The same fields are written several times, so the final account shows the order: avatars 3, 7, 2
// must end at 2, and Alpha then Beta must end at Beta. Any later write applied too early leaves a
// different value.
TEST_F(ProtocolTest, APlayersPipelinedWritesApplyInTheOrderMade) {
    StartServer();
    TestClient client;
    ASSERT_TRUE(client.Connect(server->GamePort()));
    M::AuthenticateRequest authenticate;
    authenticate.DeviceID = "ordered-device";
    const auto avatar = [](int id) {
        M::ChangeAvatarRequest request;
        request.AvatarID = id;
        return request;
    };
    const auto name = [](const char* text) {
        M::ChangeUsernameRequest request;
        request.NewUsername = text;
        return request;
    };
    // Named objects rather than temporaries, because the request list holds plain pointers and
    // they must stay valid until Pipeline returns.
    const M::ChangeAvatarRequest avatar3 = avatar(3), avatar7 = avatar(7), avatar2 = avatar(2);
    const M::ChangeUsernameRequest alpha = name("Alpha"), beta = name("Beta");
    M::BuyBoosterBatchRequest batch;
    batch.BoosterID = 1;  // 400 of the 500 starting coins
    // Everything in one write: the authentication opens the gate for what follows it.
    const std::vector<const M::Message*> requests = {&authenticate, &avatar3, &alpha, &avatar7, &batch,
                                                     &beta,         &batch,   &avatar2, &authenticate};
    const auto replies = client.Pipeline(requests, 5000ms);
    ASSERT_EQ(replies.size(), requests.size());
    for (std::size_t i = 0; i < replies.size(); ++i)
        EXPECT_EQ(replies[i].Id, -static_cast<std::int32_t>(i + 1));
    // Positions 4 and 6 in the list are the two batch purchases. The first takes 400 of 500 coins,
    // and the 100 left cannot pay for the second. dynamic_cast gives null for a reply of another
    // type, so the ASSERT below checks the type as well.
    const auto* first = dynamic_cast<const M::BuyBoosterBatchResponse*>(replies[4].Message.get());
    const auto* second = dynamic_cast<const M::BuyBoosterBatchResponse*>(replies[6].Message.get());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Result, M::BuyBoosterBatchResponseResult::OK);
    EXPECT_EQ(second->Result, M::BuyBoosterBatchResponseResult::NotEnoughCoin);
    // The closing authentication serves as a read of the account after all the writes, and its
    // reply must already contain every one of them. It also shows that a connection may
    // authenticate a second time.
    const auto* last = dynamic_cast<const M::AuthenticateResponse*>(replies.back().Message.get());
    ASSERT_TRUE(last && last->PlayerData);
    EXPECT_EQ(last->PlayerData->AvatarID, 2);
    EXPECT_EQ(last->PlayerData->Username, "Beta");
    EXPECT_EQ(last->PlayerData->Coin, 100);
}

// The device gets a proper reply with ForceUpdate, yet the connection is treated as
// unauthenticated afterwards, so the next request is refused.
TEST_F(ProtocolTest, ForcedUpdateKeepsTheGateClosed) {
    StartServer([](ServerOptions& options) { options.Version = VersionOutcome::Force; });
    TestClient client;
    ASSERT_TRUE(client.Connect(server->GamePort()));
    M::AuthenticateRequest authenticate;
    authenticate.DeviceID = "old-app";
    auto reply = client.Call<M::AuthenticateResponse>(authenticate);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Result, M::AuthenticateResponseResult::ForceUpdate);
    EXPECT_EQ(client.Call<M::GetPlayerDataResponse>(M::GetPlayerDataRequest{})->RequestValidityState,
              RequestValidityState::Invalid);
}

TEST_F(ProtocolTest, UnknownRecordsAndRepliesAsRequestsGetANilReply) {
    StartServer();
    TestClient client;
    ASSERT_TRUE(client.Connect(server->GamePort()));
    // Tells a nil reply from silence: the call below yields no record in either case, and this
    // flag shows that an answer did arrive.
    bool gotReply = false;
    // A union key the server does not know: [99, {}].
    const std::uint8_t unknown[] = {0x0b, 0, 0, 0, 0x01, 0, 0, 0, 0x92, 0xd2, 0, 0, 0, 99, 0x80};
    ASSERT_TRUE(client.SendBytes(unknown));
    // Gives the answer to the hand-written frame time to come in before the next call is made.
    client.Pump(300ms);
    // A reply record sent as if it were a request.
    EXPECT_FALSE(client.CallAny(M::PingResponse{}, 2000ms, &gotReply));
    EXPECT_TRUE(gotReply);
    // The connection is still fine.
    EXPECT_TRUE(client.Call<M::PingResponse>(M::PingRequest{}));
}

// Takes one account through the menu and then reads it back with a separate request, so the checks
// cover what was stored and not just what each reply claimed.
TEST_F(ProtocolTest, MenuRequestsChangeTheStoredAccount) {
    StartServer();
    auto client = Player("menu-device");

    auto data = client->Call<M::GetPlayerDataResponse>(M::GetPlayerDataRequest{});
    ASSERT_TRUE(data && data->PlayerData);
    // The starting balance is read rather than assumed, so the later sum depends only on the batch
    // price of 400 and the wheel's prize.
    const int coins = data->PlayerData->Coin;

    M::BuyBoosterBatchRequest batch;
    batch.BoosterID = 1;
    auto bought = client->Call<M::BuyBoosterBatchResponse>(batch);
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->Result, M::BuyBoosterBatchResponseResult::OK);

    auto spin = client->Call<M::SpinWheelOfFortuneResponse>(M::SpinWheelOfFortuneRequest{});
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->RequestValidityState, RequestValidityState::Valid);
    // The first spin uses up the turn until the next spin time, so a second one straight after it
    // must be refused.
    auto spinAgain = client->Call<M::SpinWheelOfFortuneResponse>(M::SpinWheelOfFortuneRequest{});
    ASSERT_TRUE(spinAgain);
    EXPECT_EQ(spinAgain->RequestValidityState, RequestValidityState::Invalid);

    M::ClaimProgressionRewardRequest claim;
    claim.RewardIndex = 0;
    auto claimed = client->Call<M::ClaimProgressionRewardResponse>(claim);
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->RequestValidityState, RequestValidityState::Invalid) << "no trophies yet";

    data = client->Call<M::GetPlayerDataResponse>(M::GetPlayerDataRequest{});
    ASSERT_TRUE(data);
    // A reference into the data reply, so that reply must not be replaced while the slots are in
    // use.
    const auto& slots = *data->PlayerData->WheelOfFortuneConfig->WheelOfFortuneRewards;
    // The spin reply gives just the index of the winning slot, and the coins are looked up in the
    // player's wheel settings. Starting from 500, a slot with 50 coins would leave 500 - 400 + 50
    // = 150, and a slot with 0 coins would leave 100.
    EXPECT_EQ(data->PlayerData->Coin, coins - 400 + slots[static_cast<std::size_t>(spin->RewardIndex)].Coin);
    EXPECT_EQ(data->PlayerData->WheelOfFortuneConfig->NextSpinDateTimeString, spin->NextSpinDateTimeString);

    M::ChangeUsernameRequest rename;
    rename.NewUsername = "Gordafarid";
    EXPECT_EQ(client->Call<M::ChangeUsernameResponse>(rename)->Result, M::ChangeUsernameResult::OK);
    // A second account sends the very same rename request, as a name counts as repeated only when
    // another player has it. This player is also the second entry on the leaderboard below.
    auto other = Player("menu-other");
    EXPECT_EQ(other->Call<M::ChangeUsernameResponse>(rename)->Result, M::ChangeUsernameResult::IsRepetitive);

    auto board = client->Call<M::GetLeaderboardsResponse>(M::GetLeaderboardsRequest{});
    ASSERT_TRUE(board);
    // The database is new for this test, so exactly the two players made here can appear. Neither
    // has played a match, and the renamed, older account is expected in front.
    EXPECT_EQ(board->GlobalLeaderboard->Players->size(), 2u);
    EXPECT_EQ(board->GlobalLeaderboard->Players->front().Username, "Gordafarid");
    auto profile = client->Call<M::GetProfileResponse>(M::GetProfileRequest{});
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->GamesCount, 0);
}

// A refused search must not leave the player in the queue. With no wait for the computer, a queued
// search would soon start a match, so a short wait for the start event is enough to notice it.
TEST_F(ProtocolTest, FindMatchNeedsABoosterInStock) {
    StartServer();
    auto client = Player("poor-device");
    M::FindMatchRequest request;
    request.BoosterID = 3;  // locked behind trophies
    auto reply = client->Call<M::FindMatchResponse>(request);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Result, M::FindMatchResponseResult::NotEnoughResource);
    EXPECT_FALSE(client->WaitEvent<M::MatchStartEvent>(300ms));
}

TEST_F(ProtocolTest, TwoSearchingPlayersArePaired) {
    // A wait of 60 seconds keeps the computer out, so the two searches can be matched only with
    // each other.
    StartServer([](ServerOptions& options) { options.BotAfterSeconds = 60; });
    int firstId = 0;
    int secondId = 0;
    auto first = Player("pair-first", &firstId);
    auto second = Player("pair-second", &secondId);
    M::FindMatchRequest request;
    // The players bring different boosters, so a mix-up between the two seats would be visible in
    // the start events.
    request.BoosterID = 1;
    EXPECT_EQ(first->Call<M::FindMatchResponse>(request)->Result, M::FindMatchResponseResult::OK);
    request.BoosterID = 2;
    EXPECT_EQ(second->Call<M::FindMatchResponse>(request)->Result, M::FindMatchResponseResult::OK);

    auto seenByFirst = first->WaitEvent<M::MatchStartEvent>();
    auto seenBySecond = second->WaitEvent<M::MatchStartEvent>();
    ASSERT_TRUE(seenByFirst && seenBySecond);
    ASSERT_EQ(seenByFirst->RoomPlayers->size(), 2u);
    // Both clients must be told the same seating, with the one who searched first at index 0. The
    // seats are not turned round to suit the receiver.
    for (const auto* event : {seenByFirst.get(), seenBySecond.get()}) {
        EXPECT_EQ(event->RoomPlayers->at(0).RoomPlayerInfo->PlayerID, firstId);
        EXPECT_EQ(event->RoomPlayers->at(0).RoomPlayerInfo->BoosterID, 1);
        EXPECT_EQ(event->RoomPlayers->at(1).RoomPlayerInfo->PlayerID, secondId);
        EXPECT_EQ(event->RoomPlayers->at(1).RoomPlayerInfo->BoosterID, 2);
    }
    // One resignation ends the match for both sides: the player who resigned gets Lose and the
    // other gets Win, each as an event on their own connection.
    auto ended = first->Call<M::ResignResponse>(M::ResignRequest{});
    ASSERT_TRUE(ended);
    auto firstEnd = first->WaitEvent<M::MatchEndEvent>();
    auto secondEnd = second->WaitEvent<M::MatchEndEvent>();
    ASSERT_TRUE(firstEnd && secondEnd);
    EXPECT_EQ(firstEnd->Result, M::GameResult::Lose);
    EXPECT_EQ(secondEnd->Result, M::GameResult::Win);
}

// A whole match against the computer, played with real moves until the clock runs out; the outcome is stored.
TEST_F(ProtocolTest, MatchAgainstTheComputerIsPlayedToItsEnd) {
    StartServer();
    int playerId = 0;
    auto client = Player("bot-match", &playerId);
    M::FindMatchRequest find;
    find.BoosterID = 2;
    ASSERT_EQ(client->Call<M::FindMatchResponse>(find)->Result, M::FindMatchResponseResult::OK);
    auto start = client->WaitEvent<M::MatchStartEvent>();
    ASSERT_TRUE(start);
    ASSERT_EQ(start->RoomPlayers->size(), 2u);
    EXPECT_EQ(start->RoomPlayers->at(0).RoomPlayerInfo->PlayerID, playerId);
    EXPECT_TRUE(start->RoomPlayers->at(1).IsBot());

    // Move whenever the rules accept it; stop at the end event (bounded by the match length and slack).
    std::unique_ptr<M::MatchEndEvent> end;
    int accepted = 0;
    // Well above the 5 second match, so a match that fails to end stops the loop and is reported
    // by the ASSERT after it, instead of hanging the test run.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!end && std::chrono::steady_clock::now() < deadline) {
        // The client keeps offering a move without tracking whose turn it is. A refused move is
        // expected here and simply leads to another try, so the count of accepted moves shows that
        // real play took place.
        M::MovePawnRequest move;
        move.DiceIndex = 1;
        auto moved = client->Call<M::MovePawnResponse>(move);
        ASSERT_TRUE(moved) << "every request is answered";
        if (moved->RequestValidityState == RequestValidityState::Valid) {
            ++accepted;
            // After an accepted move the client reports that the move has ended, and that report
            // must be answered too, before the next move is offered.
            auto finished = client->Call<M::MovePawnEndedResponse>(M::MovePawnEndedRequest{});
            ASSERT_TRUE(finished);
        }
        // Does two jobs: it picks up the end event and, while there is none, slows the loop to
        // about one try in 200 ms.
        end = client->WaitEvent<M::MatchEndEvent>(200ms);
    }
    ASSERT_TRUE(end) << "the match clock ends the match";
    EXPECT_GT(accepted, 0);
    // The end event must report health for both seats, the computer's included.
    ASSERT_TRUE(end->PlayersHealth);
    EXPECT_EQ(end->PlayersHealth->size(), 2u);

    auto profile = client->Call<M::GetProfileResponse>(M::GetProfileRequest{});
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->GamesCount, 1);
    // The result depends on play, so the test works from what the event says. A draw counts as a
    // game but as neither a win nor a loss, so the sum is 0; otherwise it is 1.
    EXPECT_EQ(profile->WinCount + profile->LoseCount, end->Result == M::GameResult::Draw ? 0 : 1);
    auto data = client->Call<M::GetPlayerDataResponse>(M::GetPlayerDataRequest{});
    // A new player has 0 trophies and the stored number does not go below that: a change of 5
    // gives 5, while a change of -3 gives max(0, -3) = 0. The coin change is added to the starting
    // 500 without such a floor.
    EXPECT_EQ(data->PlayerData->Trophy, std::max(0, end->TrophyChange));
    EXPECT_EQ(data->PlayerData->Coin, 500 + end->CoinChange);
    auto back = client->Call<M::PlayerBackResponse>(M::PlayerBackRequest{});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->RequestValidityState, RequestValidityState::Invalid) << "no room after the end";
}

TEST_F(ProtocolTest, ReconnectResumesTheMatchOnTheNewConnection) {
    // A long match, so the clock cannot end it while the player changes connections. The computer
    // still joins at once, so no second client is needed.
    StartServer([](ServerOptions& options) { options.MatchSeconds = 120; });
    int playerId = 0;
    auto first = Player("roaming-device", &playerId);
    M::FindMatchRequest find;
    find.BoosterID = 1;
    ASSERT_EQ(first->Call<M::FindMatchResponse>(find)->Result, M::FindMatchResponseResult::OK);
    ASSERT_TRUE(first->WaitEvent<M::MatchStartEvent>());
    // Dropped in mid-match without resigning, so the room has to outlive the connection.
    first->Disconnect();

    TestClient second;
    ASSERT_TRUE(second.Connect(server->GamePort()));
    // A reconnect needs nothing but the device ID and takes the place of an authentication on the
    // new connection. IsInRoom then tells the client that a match is waiting, and PlayerBack
    // fetches its state.
    M::ReconnectRequest reconnect;
    reconnect.DeviceID = "roaming-device";
    auto reconnected = second.Call<M::ReconnectResponse>(reconnect);
    ASSERT_TRUE(reconnected);
    EXPECT_EQ(reconnected->Result, M::ReconnectResponseResult::OK);
    EXPECT_TRUE(reconnected->IsInRoom);

    auto back = second.Call<M::PlayerBackResponse>(M::PlayerBackRequest{});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->RequestValidityState, RequestValidityState::Valid);
    ASSERT_TRUE(back->RoomPlayers);
    EXPECT_EQ(back->RoomPlayers->at(0).RoomPlayerInfo->PlayerID, playerId);
    EXPECT_TRUE(back->MatchEndDateTimeString);

    // Resigning over the new connection checks both directions: the request must reach the old
    // room, and the end event must arrive here.
    ASSERT_TRUE(second.Call<M::ResignResponse>(M::ResignRequest{}));
    auto end = second.WaitEvent<M::MatchEndEvent>();
    ASSERT_TRUE(end) << "events follow the player to the new connection";
    EXPECT_EQ(end->Result, M::GameResult::Lose);
}

// The older connection is not closed. It is still answered, but it loses its player, so it is
// refused like a client that never authenticated. A player therefore acts through one connection
// at a time.
TEST_F(ProtocolTest, ALaterConnectionOfThePlayerTakesOver) {
    StartServer();
    auto older = Player("two-connections");
    auto newer = Player("two-connections");
    EXPECT_TRUE(newer->Call<M::PingResponse>(M::PingRequest{})->HasConnection);
    EXPECT_FALSE(older->Call<M::PingResponse>(M::PingRequest{})->HasConnection);
    EXPECT_EQ(older->Call<M::GetPlayerDataResponse>(M::GetPlayerDataRequest{})->RequestValidityState,
              RequestValidityState::Invalid);
}

// Name becomes part of the test's name, so it must be unique and made of letters and digits. Bytes
// is everything the client sends after connecting.
struct MalformedCase {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
};

// Takes StartServer and Player from ProtocolTest and GetParam from the parameter interface. Every
// case runs as a separate test with its own server, so one case cannot affect the next.
class MalformedFrameTest : public ProtocolTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedFrameTest, ClosesOnlyThatConnection) {
    StartServer();
    // Authenticated before the bad bytes are sent, so a later ping with HasConnection set shows
    // that this session came through untouched.
    auto bystander = Player("bystander");
    // This client never authenticates, so its bytes must lead to a close even with the gate still
    // shut.
    TestClient offender;
    ASSERT_TRUE(offender.Connect(server->GamePort()));
    ASSERT_TRUE(offender.SendBytes(GetParam().Bytes));
    EXPECT_TRUE(offender.WaitForClose());

    auto ping = bystander->Call<M::PingResponse>(M::PingRequest{});
    ASSERT_TRUE(ping);
    EXPECT_TRUE(ping->HasConnection);
    // The bystander shows that open connections survive, and this client shows that the server
    // still accepts new ones.
    TestClient newcomer;
    ASSERT_TRUE(newcomer.Connect(server->GamePort()));
    EXPECT_TRUE(newcomer.Call<M::PingResponse>(M::PingRequest{}));
}

// Uses the real encoder so that the frame is well formed and the id is the one thing wrong with
// it.
std::vector<std::uint8_t> PingFrame(std::int32_t id) {
    std::vector<std::uint8_t> frame;
    M::PingRequest ping;
    M::AppendFrame(frame, id, &ping);
    return frame;
}

// Replies carry the negated request id, so a request id has to be positive: -3 would be answered
// as 3, and 0 would look the same in both directions. The function at the end names each test
// after its case, so a failure shows which input caused it.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedFrameTest,
    ::testing::Values(
        MalformedCase{"NegativeLength", {0xff, 0xff, 0xff, 0xff}},
        MalformedCase{"LengthOverTheLimit", {0x01, 0x00, 0xa0, 0x00}},
        MalformedCase{"LargerThanAnyRequest", {0x00, 0x00, 0x10, 0x00, 1, 0, 0, 0}},
        MalformedCase{"TooShortForItsId", {0x02, 0, 0, 0, 1, 0}},
        MalformedCase{"NoBody", {0x04, 0, 0, 0, 1, 0, 0, 0}},
        MalformedCase{"UnionOfThree", {0x08, 0, 0, 0, 1, 0, 0, 0, 0x93, 0x02, 0x80, 0xc0}},
        MalformedCase{"WrongFieldType", {0x15, 0, 0, 0, 1, 0, 0, 0, 0x92, 0x16, 0x81, 0xa9, 'B', 'o', 'o', 's', 't',
                                         'e', 'r', 'I', 'D', 0xa3, 'o', 'n', 'e'}},
        MalformedCase{"TrailingBytes", {0x08, 0, 0, 0, 1, 0, 0, 0, 0x92, 0x02, 0x80, 0x80}},
        MalformedCase{"NegativeRequestId", PingFrame(-3)},
        MalformedCase{"ZeroRequestId", PingFrame(0)},
        MalformedCase{"InvalidFormatByte", {0x05, 0, 0, 0, 1, 0, 0, 0, 0xc1}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

} // namespace
} // namespace Quillmere::Server::Testing
