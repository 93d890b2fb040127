/*
 * Runs the network side of the server on one io_context: it admits connections, answers their
 * requests in turns, and drives matches and time-outs from timers. A request goes from its
 * session's queue through Schedule, ServeRound and Answer to the router; routes that need accounts
 * pass their work to the storage thread and finish back here. Sessions, player links, counters and
 * flags are shared by these handlers without locks, so completions must run on the context's
 * thread. Attach and OnSessionClosed keep the links between players and sessions consistent.
 */
#include "server/GameServer.h"

#include "server/ServerLog.h"
#include "server/Database.h"
#include "server/ListeningSocket.h"

#include <fmt/format.h>

#include <algorithm>

namespace Quillmere::Server {
namespace {

using Access = RequestRouter::Access;
namespace M = Models;

// A configured seed makes a run repeatable; otherwise two draws fill the upper and lower halves.
// The cast comes before the shift because shifting a 32-bit value by 32 is undefined.
std::uint64_t SeedOf(const ServerOptions& options) {
    if (options.Seed)
        return *options.Seed;
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

} // namespace

// The desk is seeded with a draw from random, so a single configured seed governs both. Several
// initialisers use other members (options, catalogue, desk, storage), and C++ builds members in
// the order the class declares them, whatever the order here, so that declaration order has to
// respect these dependencies.
GameServer::GameServer(asio::io_context& context, const ServerOptions& serverOptions, Database& database,
                       const Clock& clock, Catalogue data)
    : io(context), options(serverOptions), catalogue(std::move(data)), random(SeedOf(options)),
      desk(database, catalogue, options, clock, random()), storage(database, context),
      matchAccounts(desk.Ledger, storage), matches(matchAccounts, *this, options, random), acceptor(context),
      acceptRetry(context), tick(context), sweep(context) {
    RegisterRoutes();
}

// Stop returns at once when the server never started or was stopped before, so an explicit Stop
// earlier does no harm.
GameServer::~GameServer() {
    Stop();
}

// When listening fails nothing else has been started, and since running is still false a later
// Stop has nothing to undo.
bool GameServer::Start() {
    if (const asio::error_code error = Listen(acceptor, options.Bind, options.Port)) {
        ServerLog::Error(fmt::format("Cannot listen on {}:{}: {}", options.Bind, options.Port, error.message()));
        return false;
    }
    asio::error_code error;
    // Read back from the socket because the system picks the port when the configured one is 0.
    boundPort = acceptor.local_endpoint(error).port();
    // Set before any handler is queued: the accept, tick and sweep handlers and Schedule all give
    // up while it is false.
    running = true;
    storage.Start();
    Accept();
    ScheduleTick();
    ScheduleSweep();
    return true;
}

void GameServer::Stop() {
    if (!running)
        return;
    // Cleared first, so that handlers still queued and callbacks from the sessions closed below
    // start nothing new.
    running = false;
    asio::error_code ignored;
    acceptor.close(ignored);
    acceptRetry.cancel();
    tick.cancel();
    sweep.cancel();
    // Closing a session can lead to OnSessionClosed, which erases it from sessions and would
    // invalidate a loop over that map. The copied pointers also keep each session alive while it
    // closes.
    std::vector<std::shared_ptr<Session>> open;
    for (auto& [id, session] : sessions)
        open.push_back(session);
    for (auto& session : open)
        session->Close(SessionCloseReason::ServerStopping);
    sessions.clear();
    playerSessions.clear();
    round.clear();
    connectionsByAddress.clear();
    // Storage goes last. A stored request whose completion still arrives after this finds its
    // session closed or gone and drops the reply.
    storage.Stop();
}

// Keeps one accept outstanding: the handler starts the next one itself after a success, or leaves
// that to the retry timer after an error. Doing both would leave two accept chains running side by
// side.
void GameServer::Accept() {
    acceptor.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
        if (!running || error == asio::error::operation_aborted)
            return;
        if (error) {
            // Out of file descriptors, say: trying again at once would spin. Wait, and say so once.
            if (!acceptFailing)
                ServerLog::Warning(fmt::format("Cannot accept connections ({}); trying again every {} to {} ms",
                                         error.message(), AcceptRetryFirst.count(), AcceptRetryLongest.count()));
            acceptFailing = true;
            acceptRetry.expires_after(acceptBackoff);
            // Counts from the next failure on, since the timer has its wait already. Waits double
            // during a run of failures up to AcceptRetryLongest, and the first success puts the
            // wait back to AcceptRetryFirst.
            acceptBackoff = std::min(acceptBackoff * 2, AcceptRetryLongest);
            acceptRetry.async_wait([this](const asio::error_code& waitError) {
                if (!waitError && running)
                    Accept();
            });
            return;
        }
        if (acceptFailing) {
            ServerLog::Debug(fmt::format("Accepting connections again ({} open)", sessions.size()));
            acceptFailing = false;
            acceptBackoff = AcceptRetryFirst;
        }
        OnAccepted(std::move(socket));
        Accept();
    });
}

void GameServer::OnAccepted(asio::ip::tcp::socket socket) {
    asio::error_code error;
    const asio::ip::tcp::endpoint remote = socket.remote_endpoint(error);
    // The peer may have gone between the accept and this call; without an address the connection
    // cannot be counted, so it is dropped before any bookkeeping.
    if (error) {
        socket.close(error);
        return;
    }
    const std::string address = remote.address().to_string();
    // Each limit is raised to at least 1 before it becomes unsigned, as a configured -5 would
    // otherwise turn into an enormous cap. The share for unauthenticated connections cannot exceed
    // the total: 500 with a total of 100 counts as 100.
    const std::size_t cap = static_cast<std::size_t>(std::max(1, options.MaxConnections));
    const std::size_t waitingCap = std::min<std::size_t>(cap, std::max(1, options.MaxUnauthenticated));
    const std::size_t addressCap = static_cast<std::size_t>(std::max(1, options.MaxConnectionsPerAddress));
    // One address holds at most its share: past it, its own connection that has not authenticated makes room,
    // and with none, the newcomer is turned away.
    const auto held = connectionsByAddress.find(address);
    // The eviction runs as part of the condition, and only once the address is at its cap. With a
    // cap of 3 and one of three connections still waiting, that one is closed and the newcomer
    // goes on. Closing can erase the entry that held points to, so held must not be used after
    // this test.
    if (held != connectionsByAddress.end() && held->second >= addressCap && !EvictWaiting(&address)) {
        Refuse(socket, "too many connections from " + address);
        return;
    }
    // Connections that never authenticate cannot fill the server: past their own share, or when the server is
    // full, one of the address that holds the most of them makes room for the newcomer.
    if (waiting.Size() >= waitingCap)
        EvictWaiting();
    // The size is read after the eviction above, so a place freed there counts and no second
    // connection is closed needlessly.
    if (sessions.size() >= cap && !EvictWaiting()) {
        Refuse(socket, "too many connections");
        return;
    }
    const std::uint64_t id = nextSessionId++;
    auto session = std::make_shared<Session>(std::move(socket), *this, id);
    sessions.emplace(id, session);
    // Counted under the session's own address text, the key under which OnSessionClosed takes it
    // back. The cap check looks the count up by the text made from the endpoint, so the two
    // spellings must agree.
    ++connectionsByAddress[session->RemoteAddress()];
    waiting.Add(*session);
    // Started last, so that a callback from the session finds it already registered, counted and
    // waiting.
    session->Start();
}

void GameServer::Refuse(asio::ip::tcp::socket& socket, const std::string& why) {
    asio::error_code ignored;
    socket.close(ignored);
    // A flood of refusals would flood the log too: one line a second says how many there were.
    ++refusalsUnlogged;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastRefusalLogged < std::chrono::seconds(1))
        return;
    // After a line logged at 0 s, refusals at 0.3 s and 0.6 s only raise the counter; one at 1.2 s
    // logs "3 refused". The reason shown is that of the newest refusal, not of all three.
    ServerLog::Warning(refusalsUnlogged == 1
                           ? "Connection refused: " + why
                           : fmt::format("Connection refused: {} ({} refused since the last such line)", why,
                                         refusalsUnlogged));
    refusalsUnlogged = 0;
    lastRefusalLogged = now;
}

// Without an address the victim may come from anywhere. False means nobody is waiting, which
// callers at a hard cap take as the sign to refuse. The shared pointer keeps the victim alive when
// closing it removes it from the session map.
bool GameServer::EvictWaiting(const std::string* address) {
    const std::shared_ptr<Session> victim = address ? waiting.VictimOf(*address) : waiting.Victim();
    if (!victim)
        return false;
    victim->Close(SessionCloseReason::Evicted);
    return true;
}

// Leaving the waiting list ends the risk of eviction, and the flag ends the authentication
// time-out in Sweep; both have to change together.
void GameServer::MarkAuthenticated(Session& session) {
    waiting.Remove(session);
    session.Authenticated = true;
}

// Schedule turns a backlogged session away, so requests it already holds would stay unanswered if
// nothing scheduled it again once the backlog is written.
void GameServer::OnBacklogWritten(Session& session) {
    Schedule(session);
}

void GameServer::OnOutboxResized(Session&, std::size_t before, std::size_t after) {
    // Keeps the total without visiting every session: with 500 bytes held, an outbox going from
    // 200 to 50 leaves 350. A change reported with a wrong old size would shift the total for
    // good.
    outboxHeld = outboxHeld - before + after;
    const std::size_t cap = static_cast<std::size_t>(std::max(1, options.MaxOutboxMebibytes)) * 1024 * 1024;
    // One posted trim serves a whole burst of growth, because the flag stays set until
    // TrimOutboxes begins.
    if (outboxHeld <= cap || trimPosted || !running)
        return;
    // Not now: the session that grew may be in the middle of sending; the trim runs before the next reads.
    trimPosted = true;
    asio::post(io, [this] { TrimOutboxes(); });
}

void GameServer::TrimOutboxes() {
    trimPosted = false;
    const std::size_t cap = static_cast<std::size_t>(std::max(1, options.MaxOutboxMebibytes)) * 1024 * 1024;
    // Closes the largest holder until the total fits: with a cap of 64 MiB and outboxes of 40, 20
    // and 10, closing the first leaves 30 and the loop ends. Progress depends on the closed
    // session's bytes being taken off through OnOutboxResized.
    while (outboxHeld > cap && running) {
        std::shared_ptr<Session> largest;
        for (const auto& [id, session] : sessions)
            if (!largest || session->OutboxHeldBytes() > largest->OutboxHeldBytes())
                largest = session;
        // Ends the loop when no session holds anything although the total is still above the cap;
        // otherwise it would never finish.
        if (!largest || largest->OutboxHeldBytes() == 0)
            break;
        ServerLog::Warning(fmt::format("Unread replies past {} MiB in all: closing session {}, which holds {} KiB of them",
                                       options.MaxOutboxMebibytes, largest->RemoteText(),
                                       largest->OutboxHeldBytes() / 1024));
        largest->Close(SessionCloseReason::OutboxFull);
    }
}

void GameServer::ScheduleSweep() {
    // Often enough that a time-out is kept to within a quarter of its length.
    const auto shortest =
        std::chrono::seconds(std::max(1, std::min(options.AuthTimeoutSeconds, options.FrameTimeoutSeconds)));
    // The shorter time-out decides: 2 s gives a sweep every 500 ms, while 10 s gives 2500 ms,
    // which the upper bound cuts to 1000.
    const auto interval = std::clamp<std::chrono::milliseconds>(
        std::chrono::duration_cast<std::chrono::milliseconds>(shortest) / 4, std::chrono::milliseconds(50),
        std::chrono::milliseconds(1000));
    sweep.expires_after(interval);
    sweep.async_wait([this](const asio::error_code& error) {
        if (error || !running)
            return;
        Sweep();
        ScheduleSweep();
    });
}

// Expired sessions are collected first and closed afterwards, since closing can erase from the map
// being walked.
void GameServer::Sweep() {
    const auto now = std::chrono::steady_clock::now();
    const auto authLimit = std::chrono::seconds(options.AuthTimeoutSeconds);
    const auto frameLimit = std::chrono::seconds(options.FrameTimeoutSeconds);
    std::vector<std::pair<std::shared_ptr<Session>, SessionCloseReason>> expired;
    for (const auto& [id, session] : sessions) {
        // A session told to update is exempt from the authentication time-out but not from the
        // frame time-out in the next branch. The first match wins, so a session is listed once,
        // with one reason.
        if (!session->Authenticated && !session->ToldToUpdate && now - session->WaitingSince() >= authLimit)
            expired.emplace_back(session, SessionCloseReason::AuthTimeout);
        else if (const auto since = session->IncompleteFrameSince(); since && now - *since >= frameLimit)
            expired.emplace_back(session, SessionCloseReason::FrameTimeout);
    }
    for (auto& [session, reason] : expired)
        session->Close(reason);
}

void GameServer::ScheduleTick() {
    tick.expires_after(TickInterval);
    tick.async_wait([this](const asio::error_code& error) {
        if (error || !running)
            return;
        // Measured against the moment the timer was due, so the record shows how long other
        // handlers held the tick up.
        tickLate.Record(std::chrono::steady_clock::now() - tick.expiry());
        matches.BeginTick(MatchClock::now());
        TickSlice();
    });
}

// Advances a limited number of rooms per call and posts itself while TickRooms reports more to do.
// Only the last slice sets the timer again, so two ticks cannot overlap. Stop may have run between
// slices, hence the check of running at the start.
void GameServer::TickSlice() {
    if (!running)
        return;
    if (!matches.TickRooms(MatchClock::now(), RoomsPerTickSlice)) {
        // The next period is counted from the end of this one, as when every room was advanced in one go.
        ScheduleTick();
        return;
    }
    // The reads and writes ready meanwhile (the events just queued among them) come before the next slice.
    asio::post(io, [this] { TickSlice(); });
}

void GameServer::OnRequestsQueued(Session& session) {
    Schedule(session);
}

// Queues a session for a turn, at most once. It may be called whenever something changed, because
// it does nothing unless the session can be served now. What blocks a session has an event that
// calls back here: new requests, a sent reply or a written backlog.
void GameServer::Schedule(Session& session) {
    if (session.Scheduled || session.AwaitingReply || !session.HasRequests() || session.Backlogged() ||
        !session.IsOpen() || !running)
        return;
    session.Scheduled = true;
    // The queue holds shared ownership, so a session that closes before its turn is still a valid
    // object when ServeRound reaches it.
    round.push_back(session.shared_from_this());
    if (!roundPosted) {
        roundPosted = true;
        asio::post(io, [this] { ServeRound(); });
    }
}

void GameServer::ServeRound() {
    // Cleared before serving, so that a session queued again during this round can post the next
    // one.
    roundPosted = false;
    // Only the sessions waiting now: those that come back go to the end of the next round, after the others and
    // after whatever reads and completions are ready in between.
    for (std::size_t turns = round.size(); turns > 0 && !round.empty(); --turns) {
        std::shared_ptr<Session> session = std::move(round.front());
        round.pop_front();
        // Cleared before its requests are answered; otherwise Schedule would refuse to queue the
        // session again.
        session->Scheduled = false;
        // A route that replies at once can queue the session again from inside Answer while this
        // loop goes on taking its requests. Its next turn may then find none left and simply takes
        // nothing. A route that replies later ends the turn, as AwaitingReply stays set.
        for (int taken = 0; taken < RequestsPerTurn && session->IsOpen() && !session->AwaitingReply &&
                            session->HasRequests() && !session->Backlogged();
             ++taken)
            Answer(*session, session->TakeRequest());
        if (session->IsOpen()) {
            Schedule(*session);
            session->ResumeReading();
        }
    }
}

// The player is looked up for each request, not once per turn, because an earlier request may have
// attached the session to another player or displaced it.
void GameServer::Answer(Session& session, Session::QueuedRequest request) {
    const std::optional<int> player = CurrentPlayer(session);
    if (ServerLog::TraceEnabled())
        ServerLog::Trace(fmt::format("request {} {} from {} player {}", request.Id,
                               request.Message ? request.Message->TypeName() : "nil", session.RemoteText(),
                               player.value_or(0)));
    // Set before the dispatch because the reply can arrive before Dispatch returns; set
    // afterwards, it would block the session for good.
    session.AwaitingReply = true;
    const std::int32_t requestId = request.Id;
    // The request dies when this method returns, so the callback copies its id, and a route that
    // replies later must keep its own copy of the message. The weak pointer lets a closed session
    // be freed while a reply is pending.
    router.Dispatch(session, request.Message.get(), player.has_value(),
                    [this, weak = session.weak_from_this(), requestId](std::unique_ptr<Models::Message> reply) {
                        const std::shared_ptr<Session> target = weak.lock();
                        if (!target || !target->IsOpen())
                            return;
                        // Cleared before the call to Schedule below, which turns away a session
                        // that still awaits a reply.
                        target->AwaitingReply = false;
                        target->SendReply(requestId, reply.get());
                        // Events a request caused follow its reply.
                        matches.Flush();
                        Schedule(*target);
                        target->CloseIfFinished();
                    });
}

// Splits a route in two: work runs on the storage thread and may use only the desk and the values
// it is given, while finish runs afterwards with the session and may change connection state.
// Meanwhile AwaitingReply holds back the session's later requests, so replies keep the order of
// the requests.
template <class Request, class Response, class Work, class Finish>
void GameServer::Stored(RequestRouter::Access access, Work work, Finish finish) {
    using Result = std::invoke_result_t<Work&, AccountDesk&, const Caller&, const Request&>;
    router.RouteLater<Request, Response>(
        access, [this, work, finish](Session& session, const Request& request, RequestRouter::Reply<Response> reply) {
            // Copied out of the session here so that work never reads it from the other thread. A
            // connection without a player is passed on as player 0.
            Caller caller{CurrentPlayer(session).value_or(0), session.DeviceId, session.RemoteAddress()};
            // The request reference ends with this call, while both callbacks need its contents
            // later; they share one immutable copy.
            auto asked = std::make_shared<const std::pair<Caller, Request>>(std::move(caller), request);
            storage.Submit<Result>(
                [this, work, asked] { return work(desk, asked->first, asked->second); },
                [this, finish, asked, weak = session.weak_from_this(), reply = std::move(reply)](
                    std::optional<Result> result) {
                    const std::shared_ptr<Session> target = weak.lock();
                    if (!target || !target->IsOpen())
                        return;
                    // No result from storage means finish is skipped: the client gets the invalid
                    // reply and the session stays as it was.
                    if (!result) {
                        reply(InvalidReply<Response>());
                        return;
                    }
                    reply(finish(*target, asked->first, asked->second, std::move(*result)));
                });
        });
}

template <class Request, class Response, class Work>
void GameServer::Stored(RequestRouter::Access access, Work work) {
    // For routes that leave the session alone: what work returns is already the response and is
    // passed through unchanged.
    Stored<Request, Response>(access, std::move(work),
                              [](Session&, const Caller&, const Request&, Response response) { return response; });
}

void GameServer::OnSessionClosed(Session& session) {
    waiting.Remove(session);
    // The entry goes when its count reaches zero; otherwise the map would keep every address that
    // ever connected.
    if (auto found = connectionsByAddress.find(session.RemoteAddress()); found != connectionsByAddress.end())
        if (--found->second == 0)
            connectionsByAddress.erase(found);
    // The link is removed only while it points to this session, so the end of an older connection
    // cannot cut off a newer one of the same player.
    if (session.PlayerId) {
        auto found = playerSessions.find(*session.PlayerId);
        if (found != playerSessions.end() && found->second == &session)
            playerSessions.erase(found);
    }
    // The session's own completion handler keeps it alive until it returns.
    sessions.erase(session.Id());
}

// An event for a player without a connection is dropped, not kept for later.
void GameServer::SendToPlayer(int playerId, const Models::Message& event) {
    auto found = playerSessions.find(playerId);
    if (found != playerSessions.end())
        found->second->SendEvent(event);
}

bool GameServer::IsConnected(int playerId) const {
    return playerSessions.contains(playerId);
}

// Makes the session the only one that acts for the player. If session 1 plays as 7 and session 2
// authenticates as 7, the map then leads from 7 to session 2, and session 1 loses its player but
// stays open. A session that changes players first gives up its old entry.
void GameServer::Attach(Session& session, int playerId) {
    if (session.PlayerId && *session.PlayerId != playerId) {
        auto previous = playerSessions.find(*session.PlayerId);
        if (previous != playerSessions.end() && previous->second == &session)
            playerSessions.erase(previous);
    }
    session.PlayerId = playerId;
    // A player without an entry gets a null one here, so nobody counts as displaced; nor does the
    // session itself when it attaches to the same player again.
    Session*& current = playerSessions[playerId];
    Session* displaced = current != &session ? current : nullptr;
    current = &session;
    MarkAuthenticated(session);
    if (!displaced)
        return;
    // The older connection is back where it was before it authenticated: it waits again, with a time-out of its
    // own, and may be closed to make room like any other connection that has not authenticated.
    displaced->PlayerId.reset();
    displaced->Authenticated = false;
    displaced->WaitAgain();
    waiting.Add(*displaced);
    ServerLog::Debug(fmt::format("Session {} of player {} was taken over by {}", displaced->RemoteText(), playerId,
                                 session.RemoteText()));
    const std::size_t cap = static_cast<std::size_t>(std::max(1, options.MaxUnauthenticated));
    // The displaced session is already in the list, so only exceeding the cap calls for an
    // eviction: with a cap of 10, the eleventh. OnAccepted tests for reaching the cap because its
    // newcomer is not yet added.
    if (waiting.Size() > cap)
        EvictWaiting();
}

// The session and the map must name each other; a PlayerId on the session alone is not enough to
// act for the player. Answer bases the router's access decision on this result.
std::optional<int> GameServer::CurrentPlayer(const Session& session) const {
    if (!session.PlayerId)
        return std::nullopt;
    auto found = playerSessions.find(*session.PlayerId);
    if (found == playerSessions.end() || found->second != &session)
        return std::nullopt;
    return session.PlayerId;
}

void GameServer::RegisterRoutes() {
    // Called as each request is handled, and on the same clock that drives the ticks, so the times
    // of moves and ticks can be compared.
    const auto now = [] { return MatchClock::now(); };
    // Dereferences without a test, so it belongs only in routes with Access::Player.
    const auto player = [this](const Session& session) { return *CurrentPlayer(session); };

    router.Route<M::PingRequest, M::PingResponse>(Access::Anyone, [this](Session& session, const M::PingRequest&) {
        M::PingResponse response;
        response.HasConnection = CurrentPlayer(session).has_value();
        return response;
    });
    Stored<M::AuthenticateRequest, M::AuthenticateResponse>(
        Access::Anyone,
        [](AccountDesk& desk, const Caller& caller, const M::AuthenticateRequest& request) {
            return desk.Accounts.Authenticate(request, caller.Address);
        },
        [this](Session& session, const Caller&, const M::AuthenticateRequest& request, AuthenticationOutcome outcome) {
            // With a player, the session is attached and remembers the device for a later Google
            // login. A valid reply without one marks the session as told to update, which lifts
            // its authentication time-out. Any other outcome is only sent back.
            if (outcome.PlayerId) {
                Attach(session, *outcome.PlayerId);
                session.DeviceId = request.DeviceID.value_or("");
                ServerLog::Debug(fmt::format("Player {} authenticated from {}", *outcome.PlayerId, session.RemoteText()));
            } else if (outcome.Response.RequestValidityState == M::RequestValidityState::Valid) {
                // Told to update: the connection stays while the client shows that, but it does not play, and it
                // may still be closed to make room.
                session.ToldToUpdate = true;
            }
            return std::move(outcome.Response);
        });
    // Reconnecting only looks a device up and creates no account here: an unknown device gets an
    // error, and the session keeps whatever state it had.
    Stored<M::ReconnectRequest, M::ReconnectResponse>(
        Access::Anyone,
        [](AccountDesk& desk, const Caller&, const M::ReconnectRequest& request) {
            return desk.Accounts.FindDevicePlayer(request.DeviceID);
        },
        [this](Session& session, const Caller&, const M::ReconnectRequest& request, std::optional<int> playerId) {
            M::ReconnectResponse response;
            if (!playerId) {
                response.Result = M::ReconnectResponseResult::Error;
                return response;
            }
            Attach(session, *playerId);
            // The lookup found a player by this id, so the optional holds a value here.
            session.DeviceId = *request.DeviceID;
            response.IsInRoom = matches.IsInRoom(*playerId);
            ServerLog::Debug(fmt::format("Player {} reconnected from {}", *playerId, session.RemoteText()));
            return response;
        });
    // The link can move the session to another player: if 7 asks and the outcome names 12, the
    // session leaves 7 and attaches to 12. If another connection took over 7 in the meantime, the
    // reply is still sent but nothing is attached.
    Stored<M::LoginWithGoogleRequest, M::LoginWithGoogleResponse>(
        Access::Player,
        [](AccountDesk& desk, const Caller& caller, const M::LoginWithGoogleRequest& request) {
            return desk.Accounts.LoginWithGoogle(caller.PlayerId, caller.DeviceId, request);
        },
        [this](Session& session, const Caller& caller, const M::LoginWithGoogleRequest&, GoogleLinkOutcome outcome) {
            // Another connection of the player may have taken over meanwhile; it keeps the player.
            if (outcome.PlayerId && CurrentPlayer(session) == caller.PlayerId)
                Attach(session, *outcome.PlayerId);
            return std::move(outcome.Response);
        });

    // The menu: answered from the accounts on the storage thread.
    Stored<M::GetPlayerDataRequest, M::GetPlayerDataResponse>(
        Access::Player, [](AccountDesk& desk, const Caller& caller, const M::GetPlayerDataRequest&) {
            return desk.Meta.GetPlayerData(caller.PlayerId);
        });
    // The player id was fixed when the request was dispatched. If another connection takes the
    // player over while the work runs, the work still applies to that player, and the reply goes
    // to this session if it is open.
    Stored<M::BuyOneBoosterRequest, M::BuyOneBoosterResponse>(
        Access::Player, [](AccountDesk& desk, const Caller& caller, const M::BuyOneBoosterRequest& request) {
            return desk.Meta.BuyOneBooster(caller.PlayerId, request);
        });
    Stored<M::BuyBoosterBatchRequest, M::BuyBoosterBatchResponse>(
        Access::Player, [](AccountDesk& desk, const Caller& caller, const M::BuyBoosterBatchRequest& request) {
            return desk.Meta.BuyBoosterBatch(caller.PlayerId, request);
        });
    Stored<M::GetFreeBoosterRequest, M::GetFreeBoosterResponse>(
        Access::Player, [](AccountDesk& desk, const Caller& caller, const M::GetFreeBoosterRequest& request) {
            return desk.Meta.GetFreeBooster(caller.PlayerId, request);
        });
    Stored<M::GetBoosterFromAdRequest, M::GetBoosterFromAdResponse>(
        Access::Player, [](AccountDesk& desk, const Caller& caller, const M::GetBoosterFromAdRequest& request) {
            return desk.Meta.GetBoosterFromAd(caller.PlayerId, request);
        });
    Stored<M::ResetBoosterFromAdRequest, M::ResetBoosterFromAdResponse>(
        Access::Player, [](AccountDesk& desk, const Caller& caller, const M::ResetBoosterFromAdRequest&) {
            return desk.Meta.ResetBoosterFromAd(caller.PlayerId);
        });
    // Only the player id is passed on, so nothing the client puts in the request can influence the
    // spin.
    Stored<M::SpinWheelOfFortuneRequest, M::SpinWheelOfFortuneResponse>(
        Access::Player, [](AccountDesk& desk, const Caller& caller, const M::SpinWheelOfFortuneRequest&) {
            return desk.Meta.SpinWheelOfFortune(caller.PlayerId);
        });
    Stored<M::ClaimProgressionRewardRequest, M::ClaimProgressionRewardResponse>(
        Access::Player, [](AccountDesk& desk, const Caller& caller, const M::ClaimProgressionRewardRequest& request) {
            return desk.Meta.ClaimProgressionReward(caller.PlayerId, request);
        });
    Stored<M::GetLeaderboardsRequest, M::GetLeaderboardsResponse>(
        Access::Player, [](AccountDesk& desk, const Caller& caller, const M::GetLeaderboardsRequest&) {
            return desk.Accounts.GetLeaderboards(caller.PlayerId);
        });
    Stored<M::GetProfileRequest, M::GetProfileResponse>(
        Access::Player, [](AccountDesk& desk, const Caller& caller, const M::GetProfileRequest&) {
            return desk.Accounts.GetProfile(caller.PlayerId);
        });
    Stored<M::ChangeUsernameRequest, M::ChangeUsernameResponse>(
        Access::Player, [](AccountDesk& desk, const Caller& caller, const M::ChangeUsernameRequest& request) {
            return desk.Accounts.ChangeUsername(caller.PlayerId, request);
        });
    Stored<M::ChangeAvatarRequest, M::ChangeAvatarResponse>(
        Access::Player, [](AccountDesk& desk, const Caller& caller, const M::ChangeAvatarRequest& request) {
            return desk.Accounts.ChangeAvatar(caller.PlayerId, request);
        });

    // Matches: on the game thread; a search first looks up the player's seat on the storage thread.
    router.RouteLater<M::FindMatchRequest, M::FindMatchResponse>(
        Access::Player, [this, player, now](Session& session, const M::FindMatchRequest& request,
                                            RequestRouter::Reply<M::FindMatchResponse> reply) {
            // The reply is handed over and may be called after this returns; until then the
            // session's further requests wait.
            matches.FindMatch(player(session), request, now(), std::move(reply));
        });
    router.Route<M::PlayerBackRequest, M::PlayerBackResponse>(
        Access::Player, [this, player, now](Session& session, const M::PlayerBackRequest&) {
            return matches.PlayerBack(player(session), now());
        });
    // Answered within the same call, without a trip to storage. Events the move causes reach the
    // players after the reply, through the Flush in Answer.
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
