#include "server/GameServer.h"

#include "engine/support/Log.h"
#include "server/Database.h"

#include <fmt/format.h>

namespace Quillmere::Server {
namespace {

using Access = RequestRouter::Access;
namespace M = Models;

std::uint64_t SeedOf(const ServerOptions& options) {
    if (options.Seed)
        return *options.Seed;
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

} // namespace

GameServer::GameServer(asio::io_context& context, const ServerOptions& serverOptions, Database& database,
                       const Clock& clock, Catalogue data)
    : io(context), options(serverOptions), catalogue(std::move(data)), random(SeedOf(options)),
      book(database, catalogue, options, clock), metaGame(book, random), accounts(book), ledger(book),
      matches(ledger, *this, options, random), acceptor(context), tick(context) {
    RegisterRoutes();
}

GameServer::~GameServer() {
    Stop();
}

bool GameServer::Start() {
    asio::error_code error;
    const asio::ip::address address = asio::ip::make_address(options.Bind, error);
    if (error) {
        Log::Error("Cannot use the bind address " + options.Bind + ": " + error.message());
        return false;
    }
    const asio::ip::tcp::endpoint endpoint(address, options.Port);
    acceptor.open(endpoint.protocol(), error);
    if (!error)
        acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), error);
    if (!error)
        acceptor.bind(endpoint, error);
    if (!error)
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        Log::Error(fmt::format("Cannot listen on {}:{}: {}", options.Bind, options.Port, error.message()));
        acceptor.close(error);
        return false;
    }
    boundPort = acceptor.local_endpoint(error).port();
    running = true;
    Accept();
    ScheduleTick();
    return true;
}

void GameServer::Stop() {
    if (!running)
        return;
    running = false;
    asio::error_code ignored;
    acceptor.close(ignored);
    tick.cancel();
    std::vector<std::shared_ptr<Session>> open;
    for (auto& [id, session] : sessions)
        open.push_back(session);
    for (auto& session : open)
        session->Close(SessionCloseReason::ServerStopping);
    sessions.clear();
    playerSessions.clear();
}

void GameServer::Accept() {
    acceptor.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
        if (!running)
            return;
        if (!error) {
            if (sessions.size() >= MaxConnections) {
                Log::Warning("Connection refused: too many connections");
                asio::error_code ignored;
                socket.close(ignored);
            } else {
                const std::uint64_t id = nextSessionId++;
                auto session = std::make_shared<Session>(std::move(socket), *this, id);
                sessions.emplace(id, session);
                session->Start();
            }
        } else if (error == asio::error::operation_aborted) {
            return;
        }
        Accept();
    });
}

void GameServer::ScheduleTick() {
    tick.expires_after(TickInterval);
    tick.async_wait([this](const asio::error_code& error) {
        if (error || !running)
            return;
        matches.Tick(MatchClock::now());
        ScheduleTick();
    });
}

void GameServer::OnRequest(Session& session, std::int32_t requestId, std::unique_ptr<Models::Message> request) {
    const std::optional<int> player = CurrentPlayer(session);
    if (Log::TraceEnabled())
        Log::Trace(fmt::format("request {} {} from {} player {}", requestId, request ? request->TypeName() : "nil",
                               session.RemoteText(), player.value_or(0)));
    std::unique_ptr<Models::Message> reply = router.Answer(session, request.get(), player.has_value());
    session.SendReply(requestId, reply.get());
    // Events a request caused follow its reply.
    matches.Flush();
}

void GameServer::OnSessionClosed(Session& session) {
    if (session.PlayerId) {
        auto found = playerSessions.find(*session.PlayerId);
        if (found != playerSessions.end() && found->second == &session)
            playerSessions.erase(found);
    }
    // The session's own completion handler keeps it alive until it returns.
    sessions.erase(session.Id());
}

void GameServer::SendToPlayer(int playerId, const Models::Message& event) {
    auto found = playerSessions.find(playerId);
    if (found != playerSessions.end())
        found->second->SendEvent(event);
}

bool GameServer::IsConnected(int playerId) const {
    return playerSessions.contains(playerId);
}

void GameServer::Attach(Session& session, int playerId) {
    if (session.PlayerId && *session.PlayerId != playerId) {
        auto previous = playerSessions.find(*session.PlayerId);
        if (previous != playerSessions.end() && previous->second == &session)
            playerSessions.erase(previous);
    }
    session.PlayerId = playerId;
    playerSessions[playerId] = &session;
}

std::optional<int> GameServer::CurrentPlayer(const Session& session) const {
    if (!session.PlayerId)
        return std::nullopt;
    auto found = playerSessions.find(*session.PlayerId);
    if (found == playerSessions.end() || found->second != &session)
        return std::nullopt;
    return session.PlayerId;
}

void GameServer::RegisterRoutes() {
    const auto player = [this](const Session& session) { return *CurrentPlayer(session); };
    const auto now = [] { return MatchClock::now(); };

    router.Route<M::PingRequest, M::PingResponse>(Access::Anyone, [this](Session& session, const M::PingRequest&) {
        M::PingResponse response;
        response.HasConnection = CurrentPlayer(session).has_value();
        return response;
    });
    router.Route<M::AuthenticateRequest, M::AuthenticateResponse>(
        Access::Anyone, [this](Session& session, const M::AuthenticateRequest& request) {
            AuthenticationOutcome outcome = accounts.Authenticate(request);
            if (outcome.PlayerId) {
                Attach(session, *outcome.PlayerId);
                session.DeviceId = request.DeviceID.value_or("");
                Log::Debug(fmt::format("Player {} authenticated from {}", *outcome.PlayerId, session.RemoteText()));
            }
            return std::move(outcome.Response);
        });
    router.Route<M::ReconnectRequest, M::ReconnectResponse>(
        Access::Anyone, [this](Session& session, const M::ReconnectRequest& request) {
            M::ReconnectResponse response;
            const std::optional<int> playerId = accounts.FindDevicePlayer(request.DeviceID);
            if (!playerId) {
                response.Result = M::ReconnectResponseResult::Error;
                return response;
            }
            Attach(session, *playerId);
            session.DeviceId = *request.DeviceID;
            response.IsInRoom = matches.IsInRoom(*playerId);
            Log::Debug(fmt::format("Player {} reconnected from {}", *playerId, session.RemoteText()));
            return response;
        });
    router.Route<M::LoginWithGoogleRequest, M::LoginWithGoogleResponse>(
        Access::Player, [this, player](Session& session, const M::LoginWithGoogleRequest& request) {
            GoogleLinkOutcome outcome = accounts.LoginWithGoogle(player(session), session.DeviceId, request);
            if (outcome.PlayerId)
                Attach(session, *outcome.PlayerId);
            return std::move(outcome.Response);
        });
    router.Route<M::GetPlayerDataRequest, M::GetPlayerDataResponse>(
        Access::Player, [this, player](Session& session, const M::GetPlayerDataRequest&) {
            return metaGame.GetPlayerData(player(session));
        });

    router.Route<M::BuyOneBoosterRequest, M::BuyOneBoosterResponse>(
        Access::Player, [this, player](Session& session, const M::BuyOneBoosterRequest& request) {
            return metaGame.BuyOneBooster(player(session), request);
        });
    router.Route<M::BuyBoosterBatchRequest, M::BuyBoosterBatchResponse>(
        Access::Player, [this, player](Session& session, const M::BuyBoosterBatchRequest& request) {
            return metaGame.BuyBoosterBatch(player(session), request);
        });
    router.Route<M::GetFreeBoosterRequest, M::GetFreeBoosterResponse>(
        Access::Player, [this, player](Session& session, const M::GetFreeBoosterRequest& request) {
            return metaGame.GetFreeBooster(player(session), request);
        });
    router.Route<M::GetBoosterFromAdRequest, M::GetBoosterFromAdResponse>(
        Access::Player, [this, player](Session& session, const M::GetBoosterFromAdRequest& request) {
            return metaGame.GetBoosterFromAd(player(session), request);
        });
    router.Route<M::ResetBoosterFromAdRequest, M::ResetBoosterFromAdResponse>(
        Access::Player, [this, player](Session& session, const M::ResetBoosterFromAdRequest&) {
            return metaGame.ResetBoosterFromAd(player(session));
        });
    router.Route<M::SpinWheelOfFortuneRequest, M::SpinWheelOfFortuneResponse>(
        Access::Player, [this, player](Session& session, const M::SpinWheelOfFortuneRequest&) {
            return metaGame.SpinWheelOfFortune(player(session));
        });
    router.Route<M::ClaimProgressionRewardRequest, M::ClaimProgressionRewardResponse>(
        Access::Player, [this, player](Session& session, const M::ClaimProgressionRewardRequest& request) {
            return metaGame.ClaimProgressionReward(player(session), request);
        });
    router.Route<M::GetLeaderboardsRequest, M::GetLeaderboardsResponse>(
        Access::Player, [this, player](Session& session, const M::GetLeaderboardsRequest&) {
            return accounts.GetLeaderboards(player(session));
        });
    router.Route<M::GetProfileRequest, M::GetProfileResponse>(
        Access::Player, [this, player](Session& session, const M::GetProfileRequest&) {
            return accounts.GetProfile(player(session));
        });
    router.Route<M::ChangeUsernameRequest, M::ChangeUsernameResponse>(
        Access::Player, [this, player](Session& session, const M::ChangeUsernameRequest& request) {
            return accounts.ChangeUsername(player(session), request);
        });
    router.Route<M::ChangeAvatarRequest, M::ChangeAvatarResponse>(
        Access::Player, [this, player](Session& session, const M::ChangeAvatarRequest& request) {
            return accounts.ChangeAvatar(player(session), request);
        });

    router.Route<M::FindMatchRequest, M::FindMatchResponse>(
        Access::Player, [this, player, now](Session& session, const M::FindMatchRequest& request) {
            return matches.FindMatch(player(session), request, now());
        });
    router.Route<M::PlayerBackRequest, M::PlayerBackResponse>(
        Access::Player, [this, player, now](Session& session, const M::PlayerBackRequest&) {
            return matches.PlayerBack(player(session), now());
        });
    router.Route<M::MovePawnRequest, M::MovePawnResponse>(
        Access::Player, [this, player, now](Session& session, const M::MovePawnRequest& request) {
            return matches.MovePawn(player(session), request, now());
        });
    router.Route<M::MovePawnEndedRequest, M::MovePawnEndedResponse>(
        Access::Player, [this, player, now](Session& session, const M::MovePawnEndedRequest&) {
            return matches.MovePawnEnded(player(session), now());
        });
    router.Route<M::UseNukeRequest, M::UseNukeResponse>(
        Access::Player, [this, player, now](Session& session, const M::UseNukeRequest&) {
            return matches.UseNuke(player(session), now());
        });
    router.Route<M::UseBoosterRequest, M::UseBoosterResponse>(
        Access::Player, [this, player, now](Session& session, const M::UseBoosterRequest&) {
            return matches.UseBooster(player(session), now());
        });
    router.Route<M::ResignRequest, M::ResignResponse>(
        Access::Player, [this, player, now](Session& session, const M::ResignRequest&) {
            return matches.Resign(player(session), now());
        });
}

} // namespace Quillmere::Server
