/*
 * Runs the players against a server, in this process or another one, and prints their reply times
 * and how busy the server was. Players are dealt out over several threads, each with its own
 * io_context and result, so a client is only touched by one thread and needs no lock. A monitor
 * thread samples the server about once a second meanwhile. The threads share the finished counter
 * and the stop flag, both atomic; results and samples are read only after the joins.
 */
#include "bench/server/MatchScenario.h"

#include "bench/server/LoadFigures.h"
#include "bench/server/MatchLoadClient.h"

#include "server/GameServer.h"
#include "server/ServerRunner.h"

#include <fmt/format.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <iostream>
#include <memory>
#include <thread>

namespace Quillmere::Load {
namespace {

using namespace std::chrono_literals;

// One second of the server as the monitor saw it.
struct ServerSecond {
    // The moment the sample was taken; the report treats the second before it as the time covered.
    Clock::time_point End;
    // A fraction of wall time, 1.0 being a fully busy thread. It stays 0 when no server is
    // watched.
    double GameThreadShare = 0;
    std::vector<double> TickLateMilliseconds;
};

// The processor time of a server process's main thread (where quillmere-server runs its game protocol).
std::chrono::nanoseconds MainThreadTime(int pid) {
    // On Linux the main thread's id equals the process id, hence the same number twice in the
    // path.
    std::ifstream stat(fmt::format("/proc/{}/task/{}/stat", pid, pid));
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command's closing parenthesis: state is the first, user and system time the 12th
    // and 13th.
    const std::size_t close = text.rfind(')');
    // A file that cannot be read leaves the text empty, which counts as no time used. The search
    // runs from the end because the command name may itself contain parentheses.
    if (close == std::string::npos)
        return std::chrono::nanoseconds(0);
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    long long user = 0;
    long long system = 0;
    for (int index = 1; index <= 13 && fields >> field; ++index) {
        if (index == 12)
            user = std::atoll(field.c_str());
        if (index == 13)
            system = std::atoll(field.c_str());
    }
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    // The times are in clock ticks: at 100 per second, 250 ticks become 2.5 s. The max keeps a
    // failed sysconf, which returns -1, from being used as the divisor.
    return std::chrono::nanoseconds((user + system) * 1'000'000'000LL / std::max(1L, perSecond));
}

void Append(std::vector<double>& to, const std::vector<double>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

void PrintTimes(const char* name, const std::vector<double>& values) {
    std::cout << fmt::format("{:<12} {:>8} replies, median {:.3f} ms, p99 {:.3f} ms, max {:.3f} ms{}\n", name,
                             values.size(), Percentile(values, 0.5), Percentile(values, 0.99), Max(values),
                             FewAbove(values.size(), 0.99) ? " (p99 from few samples)" : "");
}

} // namespace

// A null server means that it runs elsewhere and is watched through ServerPid; if that is 0 too,
// the players still run but no server figures are printed. Returns 0 for success and 1 otherwise,
// for use as an exit code.
int RunMatches(const Settings& settings, Server::ServerRunner* server) {
    const asio::ip::tcp::endpoint endpoint(asio::ip::address_v4::loopback(), settings.Port);
    // The clock value makes the device ids differ from one run to the next.
    const std::string tag = std::to_string(Clock::now().time_since_epoch().count());
    const int threads = std::clamp(settings.ClientThreads, 1, 64);
    // Declared before the clients and timers, so that it is destroyed after them, as their sockets
    // and timers belong to these contexts.
    std::vector<std::unique_ptr<asio::io_context>> contexts;
    // Sized once here and not resized later, because the clients keep references to its elements.
    std::vector<MatchLoadResult> results(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t)
        contexts.push_back(std::make_unique<asio::io_context>());
    std::atomic<int> finished{0};
    std::vector<std::vector<std::shared_ptr<MatchLoadClient>>> clients(static_cast<std::size_t>(threads));
    for (int i = 0; i < settings.Connections; ++i) {
        // Deals the players out in turn: with 4 threads, player 6 goes to thread 2 as the second
        // in its list.
        const auto t = static_cast<std::size_t>(i % threads);
        auto client = std::make_shared<MatchLoadClient>(*contexts[t], endpoint, fmt::format("match-{}-{}", tag, i),
                                                        std::chrono::milliseconds(settings.MoveIntervalMs),
                                                        static_cast<std::uint64_t>(i) * 7919 + 1, results[t],
                                                        [&finished] { ++finished; });
        client->ConnectFrom(PlayerSource(settings, i, settings.Connections));
        clients[t].push_back(std::move(client));
    }

    // The players arrive spread over the ramp, so that authentication is measured as a steady stream.
    const auto started = Clock::now();
    const auto ramp = std::chrono::milliseconds(std::max(0, settings.RampSeconds) * 1000);
    std::vector<std::unique_ptr<asio::steady_timer>> arrivals;
    for (int t = 0; t < threads; ++t) {
        auto& list = clients[static_cast<std::size_t>(t)];
        for (std::size_t k = 0; k < list.size(); ++k) {
            // Recovers the player's number from its place: the second entry (k = 1) of thread 2
            // out of 4 is 1 * 4 + 2 = 6. Arrivals thus follow the overall order instead of one
            // thread after another.
            const int i = static_cast<int>(k) * threads + t;
            // With a ramp of 10 s and 200 players, player 50 starts after 10000 * 50 / 200 = 2500
            // ms. The timers are kept in arrivals because destroying one would cancel its wait.
            arrivals.push_back(std::make_unique<asio::steady_timer>(
                *contexts[static_cast<std::size_t>(t)], started + ramp * i / std::max(1, settings.Connections)));
            arrivals.back()->async_wait([client = list[k]](const asio::error_code& error) {
                if (!error)
                    client->Start();
            });
        }
    }

    std::vector<ServerSecond> seconds;
    std::atomic<bool> stop{false};
    const bool watched = server || settings.ServerPid;
    const auto gameThreadTime = [&] {
        return server ? server->GameThreadTime() : MainThreadTime(settings.ServerPid);
    };
    std::thread monitor([&] {
        auto lastTime = Clock::now();
        auto lastUsed = watched ? gameThreadTime() : std::chrono::nanoseconds(0);
        // What this call returns is dropped; the figures kept come from the calls in the loop.
        if (server && server->Game())
            server->Game()->TickLate().Take();
        // The flag is looked at between sleeps, so the join below may wait for the sample under
        // way.
        while (!stop) {
            std::this_thread::sleep_for(1s);
            ServerSecond second;
            second.End = Clock::now();
            if (watched) {
                const auto used = gameThreadTime();
                // Divides by the measured time, as a sleep can overrun: 0.3 s used in 1.2 s is
                // 0.25. The lower bound avoids dividing by zero.
                second.GameThreadShare = std::chrono::duration<double>(used - lastUsed).count() /
                                         std::max(1e-9, std::chrono::duration<double>(second.End - lastTime).count());
                lastUsed = used;
                if (server && server->Game())
                    second.TickLateMilliseconds = server->Game()->TickLate().Take();
            }
            lastTime = second.End;
            seconds.push_back(std::move(second));
        }
    });

    // Counted from the start of the ramp, not from the last arrival.
    const auto giveUp = started + std::chrono::seconds(settings.MaxSeconds);
    std::vector<std::thread> runners;
    // The thread number is captured by value, since the loop changes it while the threads start.
    for (int t = 0; t < threads; ++t)
        runners.emplace_back([&, t] {
            asio::steady_timer deadline(*contexts[static_cast<std::size_t>(t)], giveUp);
            // A cancelled deadline arrives as an error and aborts nobody. If it does expire, Abort
            // runs on the clients' own thread and leaves those already done unchanged; the others
            // count as failures.
            deadline.async_wait([&, t](const asio::error_code& error) {
                if (error)
                    return;
                for (auto& client : clients[static_cast<std::size_t>(t)])
                    client->Abort();
            });
            // The deadline is cancelled once every client of this thread is done.
            asio::steady_timer poll(*contexts[static_cast<std::size_t>(t)]);
            // The pending deadline would keep run() going until the time limit, so this looks
            // every 100 ms whether it can be cancelled. The counter covers the players of all
            // threads, so each thread goes on polling until the last player anywhere is done. It
            // is a std::function so that the lambda can call itself again.
            std::function<void()> check = [&] {
                poll.expires_after(100ms);
                poll.async_wait([&](const asio::error_code& error) {
                    if (error)
                        return;
                    if (finished >= settings.Connections)
                        deadline.cancel();
                    else
                        check();
                });
            };
            check();
            // Returns when no timer or socket work is left, so the timers and check on this stack
            // outlive the callbacks that refer to them.
            contexts[static_cast<std::size_t>(t)]->run();
        });
    for (std::thread& runner : runners)
        runner.join();
    // Only after the runners have ended, so that the monitor samples the whole run.
    stop = true;
    monitor.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();

    MatchLoadResult all;
    for (const MatchLoadResult& one : results) {
        Append(all.AuthenticateMilliseconds, one.AuthenticateMilliseconds);
        Append(all.FindMilliseconds, one.FindMilliseconds);
        Append(all.StartMilliseconds, one.StartMilliseconds);
        Append(all.MoveMilliseconds, one.MoveMilliseconds);
        Append(all.MoveEndedMilliseconds, one.MoveEndedMilliseconds);
        all.Started += one.Started;
        all.Ended += one.Ended;
        all.Failures += one.Failures;
    }
    std::cout << fmt::format("matches: {} players arriving over {} s, a move every {} ms: {} started, {} ended, "
                             "{} failed, {:.1f} s in all\n",
                             settings.Connections, settings.RampSeconds, settings.MoveIntervalMs, all.Started,
                             all.Ended, all.Failures, elapsed);
    PrintTimes("authenticate", all.AuthenticateMilliseconds);
    PrintTimes("find", all.FindMilliseconds);
    PrintTimes("start", all.StartMilliseconds);
    PrintTimes("move", all.MoveMilliseconds);
    PrintTimes("move-ended", all.MoveEndedMilliseconds);
    if (watched) {
        // The seconds in which every match ran at once: after the ramp and the computer's seating, before the
        // first match could end.
        const auto from = started + ramp + 2s;
        // With a ramp of 10 s and matches of 60 s the window runs from 12 s to 59 s after the
        // start. A sample must lie wholly inside: one ending at 12.5 s began at about 11.5 s and
        // is left out.
        const auto to = started + std::chrono::seconds(settings.MatchSeconds) - 1s;
        std::vector<double> shares;
        std::vector<double> late;
        for (const ServerSecond& second : seconds)
            if (second.End - 1s >= from && second.End <= to) {
                shares.push_back(second.GameThreadShare * 100);
                Append(late, second.TickLateMilliseconds);
            }
        std::cout << fmt::format("all at once ({} s): game thread busy median {:.1f} %, max {:.1f} %\n", shares.size(),
                                 Percentile(shares, 0.5), Max(shares));
        // Tick lateness is read from the server object, so it exists only for a server in this
        // process.
        if (server)
            std::cout << fmt::format("tick lateness: {} ticks, median {:.3f} ms, p99 {:.3f} ms, max {:.3f} ms\n",
                                     late.size(), Percentile(late, 0.5), Percentile(late, 0.99), Max(late));
    }
    // Each player has to see its match end: with 200 players, 199 ended gives 1.
    return all.Failures == 0 && all.Ended == settings.Connections ? 0 : 1;
}

} // namespace Quillmere::Load
