// quillmere-server-load: drives the reference server over loopback and reports reply times. Scenarios:
//   auth      many connections at once (in waves), each authenticating a new account and then pinging;
//   flood     clients that each send a burst of writes, beside a well-behaved client pinging and a newcomer
//             authenticating;
//   hold      many connections opened in waves and held, each pinging now and then, with the server's resident
//             memory before and after;
//   slowhttp  many HTTP connections sending a header byte now and then, beside server list requests;
//   matches   many players, each in a match of its own against the computer, moving once a second to the end;
// and the hostile crowd's scenarios of HostileScenarios.h. It starts its own server unless given a port.

#include "bench/server/BlockingClient.h"
#include "bench/server/HostileScenarios.h"
#include "bench/server/LoadClient.h"
#include "bench/server/LoadFigures.h"
#include "bench/server/LoadSettings.h"
#include "bench/server/MatchScenario.h"

#include "engine/support/Log.h"
#include "messages/Frame.h"
#include "messages/Records.h"
#include "messages/UnionCodec.h"
#include "server/ServerRunner.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace M = Quillmere::Models;
using namespace Quillmere::Load;

// ---- scenarios ----

int RunAuth(const Settings& settings) {
    Quillmere::Load::LoadResult result;
    const asio::ip::tcp::endpoint endpoint(asio::ip::address_v4::loopback(), settings.Port);
    const auto started = Clock::now();
    const auto giveUp = started + std::chrono::seconds(settings.MaxSeconds);
    bool timedOut = false;
    for (int wave = 0; wave < settings.Waves && !timedOut; ++wave) {
        asio::io_context io;
        std::vector<std::shared_ptr<Quillmere::Load::LoadClient>> clients;
        int running = settings.Connections;
        asio::steady_timer deadline(io, giveUp);
        for (int i = 0; i < settings.Connections; ++i) {
            clients.push_back(std::make_shared<Quillmere::Load::LoadClient>(
                io, endpoint, fmt::format("load-{}-{}-{}", started.time_since_epoch().count(), wave, i),
                settings.Pings, result, [&] {
                    if (--running == 0)
                        deadline.cancel();
                }));
            clients.back()->ConnectFrom(PlayerSource(settings, i, settings.Connections));
            clients.back()->Pipeline(settings.Depth);
            clients.back()->Start();
        }
        deadline.async_wait([&](const asio::error_code& error) {
            if (error)
                return;
            timedOut = true;
            for (auto& client : clients)
                client->Abort();
        });
        io.run();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    const std::size_t requests = result.AuthenticateMilliseconds.size() + result.PingMilliseconds.size();
    std::cout << fmt::format("connections {} x {} waves (failed {}), {} pings each, {} in flight{}\n",
                             settings.Connections, settings.Waves, result.Failures, settings.Pings, settings.Depth,
                             timedOut ? ", stopped at the time limit" : "");
    std::cout << fmt::format("authenticate: {} replies, median {:.3f} ms, p99 {:.3f} ms, max {:.3f} ms{}\n",
                             result.AuthenticateMilliseconds.size(), Percentile(result.AuthenticateMilliseconds, 0.5),
                             Percentile(result.AuthenticateMilliseconds, 0.99), Max(result.AuthenticateMilliseconds),
                             FewAbove(result.AuthenticateMilliseconds.size(), 0.99) ? " (p99 from few samples)" : "");
    std::cout << fmt::format("ping:         {} replies, median {:.3f} ms, p99 {:.3f} ms{}\n", result.PingMilliseconds.size(),
                             Percentile(result.PingMilliseconds, 0.5), Percentile(result.PingMilliseconds, 0.99),
                             FewAbove(result.PingMilliseconds.size(), 0.99) ? " (p99 from few samples)" : "");
    std::cout << fmt::format("throughput:   {} requests in {:.3f} s = {:.0f} requests/s\n", requests, seconds,
                             seconds > 0 ? static_cast<double>(requests) / seconds : 0.0);
    return result.Failures == 0 && !timedOut ? 0 : 1;
}

// Each flooder has a thread and a blocking client. They authenticate, prepare their burst and wait
// at a gate, so that all bursts start together. This thread then pings as the steady client while
// a further thread plays the newcomer. Everything is joined before the results are read.
int RunFlood(const Settings& settings) {
    asio::io_context io;
    const std::string tag = std::to_string(Clock::now().time_since_epoch().count());
    std::atomic<bool> failed{false};
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::atomic<int> floodersDone{0};
    // One slot per flooder, sized up front: each thread writes only its own, and they are read
    // after the joins, so no lock is needed.
    std::vector<double> floodSeconds(static_cast<std::size_t>(settings.Flooders), 0.0);

    std::vector<std::thread> flooders;
    for (int f = 0; f < settings.Flooders; ++f)
        flooders.emplace_back([&, f] {
            BlockingClient client(io);
            if (!client.Connect(settings.Port) || client.Call(Authentication(fmt::format("flood-{}-{}", tag, f))) < 0) {
                failed = true;
                // A failed flooder must count as ready too, or the wait before the gate would
                // never end.
                ++ready;
                return;
            }
            // Encoded before the gate opens, so the measured time does not include building the
            // frames.
            std::vector<std::uint8_t> burst;
            for (int w = 0; w < settings.Writes; ++w) {
                M::ChangeAvatarRequest avatar;
                avatar.AvatarID = 1 + w % 2;  // every write changes the stored avatar
                // Numbered by hand, since nothing is sent yet: after authentication the next id is
                // 2, so 1000 writes take ids 2 to 1001 and the skip below leaves 1002.
                M::AppendFrame(burst, client.NextId() + w, &avatar);
            }
            client.SkipIds(settings.Writes);
            ++ready;
            while (!go)
                std::this_thread::sleep_for(1ms);
            const auto started = Clock::now();
            // Sending needs its own thread: if the whole burst were written before any reply was
            // read, both directions could fill up and each side would wait for the other.
            std::thread sender([&] { client.Send(burst); });
            // Replies are counted, not matched to their ids; one per write is expected.
            for (int w = 0; w < settings.Writes; ++w)
                if (client.ReadReply() == 0) {
                    failed = true;
                    break;
                }
            // The sender uses this thread's client and burst, so it has to end before they go out
            // of scope.
            sender.join();
            floodSeconds[static_cast<std::size_t>(f)] = std::chrono::duration<double>(Clock::now() - started).count();
            ++floodersDone;
        });

    BlockingClient steady(io);
    if (!steady.Connect(settings.Port) || steady.Call(Authentication("steady-" + tag)) < 0) {
        std::cerr << "quillmere-server-load: the well-behaved client could not authenticate\n";
        failed = true;
    }
    while (ready < settings.Flooders)
        std::this_thread::sleep_for(1ms);
    // Opened even when the steady client failed, because the flooders wait for it and are joined
    // below.
    go = true;
    const auto floodStarted = Clock::now();

    // The well-behaved client pings every 10 ms while the flood lasts; a newcomer arrives 200 ms in.
    std::vector<double> pings;
    // Stays negative if the newcomer never gets that far. Both values are written by its thread
    // and read after it is joined.
    double newcomerConnect = -1;
    double newcomerAuthenticate = -1;
    std::thread newcomer([&] {
        std::this_thread::sleep_for(200ms);
        const auto connecting = Clock::now();
        BlockingClient client(io);
        if (!client.Connect(settings.Port))
            return;
        newcomerConnect = Milliseconds(Clock::now() - connecting);
        newcomerAuthenticate = client.Call(Authentication("newcomer-" + tag));
        // Replaces the time of the call alone with the time since connecting began, so the figure
        // includes the connection itself.
        if (newcomerAuthenticate >= 0)
            newcomerAuthenticate = Milliseconds(Clock::now() - connecting);
    });
    // A failure counts as if all flooders were done: one that failed to authenticate never adds to
    // floodersDone, so the plain count could not reach the total.
    while (floodersDone + (failed ? settings.Flooders : 0) < settings.Flooders &&
           Clock::now() - floodStarted < std::chrono::seconds(settings.MaxSeconds)) {
        // The next ping waits for this reply and then 10 ms more, so a slow server gets fewer
        // pings, not a backlog.
        const double reply = steady.Call(M::PingRequest{});
        if (reply < 0) {
            failed = true;
            break;
        }
        pings.push_back(reply);
        std::this_thread::sleep_for(10ms);
    }
    newcomer.join();
    for (std::thread& thread : flooders)
        thread.join();

    // The rate divides all writes by the slowest client's time. The tiny lower bound avoids a
    // division by zero when no time was recorded.
    std::cout << fmt::format("flood: {} clients x {} writes, slowest client done in {:.3f} s, {:.0f} writes/s{}\n",
                             settings.Flooders, settings.Writes,
                             *std::max_element(floodSeconds.begin(), floodSeconds.end()),
                             settings.Flooders * settings.Writes /
                                 std::max(1e-9, *std::max_element(floodSeconds.begin(), floodSeconds.end())),
                             failed ? " (failures)" : "");
    std::cout << fmt::format("well-behaved ping during the flood: {} pings, median {:.3f} ms, max {:.3f} ms\n",
                             pings.size(), Percentile(pings, 0.5), Max(pings));
    std::cout << fmt::format("newcomer 200 ms in: connected in {:.3f} ms, authenticated {:.3f} ms after connecting "
                             "began\n",
                             newcomerConnect, newcomerAuthenticate);
    return failed || newcomerAuthenticate < 0 ? 1 : 0;
}

int RunHold(const Settings& settings) {
    Quillmere::Load::LoadResult result;
    const asio::ip::tcp::endpoint endpoint(asio::ip::address_v4::loopback(), settings.Port);
    const long residentBefore = settings.ServerPid ? ResidentKiB(settings.ServerPid) : 0;
    asio::io_context io;
    std::vector<std::shared_ptr<Quillmere::Load::LoadClient>> clients;
    const std::string tag = std::to_string(Clock::now().time_since_epoch().count());
    const auto started = Clock::now();
    // Opened in waves: each wave authenticates before the next one comes.
    int authenticated = 0;
    int finished = 0;
    std::chrono::steady_clock::time_point heldFrom{};
    std::function<void(int)> openWave;
    const auto holdUntil = [&] { return heldFrom + std::chrono::seconds(settings.HoldSeconds); };
    long residentHeld = 0;
    asio::steady_timer sample(io);
    openWave = [&](int first) {
        const int last = std::min(settings.Connections, first + settings.WaveSize);
        if (first >= settings.Connections) {
            heldFrom = Clock::now();
            for (auto& client : clients)
                client->PingEvery(std::chrono::milliseconds(settings.PingIntervalMs), holdUntil());
            // Measured once everything is open and a few pings have gone round.
            sample.expires_after(std::chrono::seconds(std::max(1, settings.HoldSeconds / 2)));
            sample.async_wait([&](const asio::error_code& error) {
                if (!error && settings.ServerPid)
                    residentHeld = ResidentKiB(settings.ServerPid);
            });
            return;
        }
        for (int i = first; i < last; ++i) {
            auto client = std::make_shared<Quillmere::Load::LoadClient>(io, endpoint, fmt::format("hold-{}-{}", tag, i),
                                                                        1 << 30, result, [&] { ++finished; });
            // Until the hold begins the client pings slowly; the hold sets the real interval.
            client->PingEvery(std::chrono::milliseconds(settings.PingIntervalMs),
                              Clock::now() + std::chrono::seconds(settings.MaxSeconds));
            client->ConnectFrom(PlayerSource(settings, i, settings.Connections));
            client->OnAuthenticated([&, last] {
                if (++authenticated == last)
                    openWave(last);
            });
            clients.push_back(client);
            client->Start();
        }
    };
    openWave(0);
    asio::steady_timer deadline(io, std::chrono::seconds(settings.MaxSeconds));
    deadline.async_wait([&](const asio::error_code&) {
        for (auto& client : clients)
            client->Abort();
    });
    std::thread stopper([&] {
        while (finished < settings.Connections && Clock::now() - started < std::chrono::seconds(settings.MaxSeconds))
            std::this_thread::sleep_for(100ms);
        asio::post(io, [&] { deadline.cancel(); });
    });
    io.run();
    stopper.join();

    std::cout << fmt::format("hold: {} connections (failed {}), opened and authenticated in {:.3f} s, held {} s\n",
                             settings.Connections, result.Failures,
                             heldFrom == Clock::time_point{} ? 0.0 : std::chrono::duration<double>(heldFrom - started).count(),
                             settings.HoldSeconds);
    std::cout << fmt::format("authenticate: {} replies, median {:.3f} ms, p99 {:.3f} ms\n",
                             result.AuthenticateMilliseconds.size(), Percentile(result.AuthenticateMilliseconds, 0.5),
                             Percentile(result.AuthenticateMilliseconds, 0.99));
    std::cout << fmt::format("ping: {} replies, median {:.3f} ms, p99 {:.3f} ms, max {:.3f} ms\n",
                             result.PingMilliseconds.size(), Percentile(result.PingMilliseconds, 0.5),
                             Percentile(result.PingMilliseconds, 0.99), Max(result.PingMilliseconds));
    if (settings.ServerPid)
        std::cout << fmt::format("server resident memory: {} KiB before, {} KiB held = {:.1f} KiB per connection\n",
                                 residentBefore, residentHeld,
                                 static_cast<double>(residentHeld - residentBefore) / settings.Connections);
    return result.Failures == 0 ? 0 : 1;
}

// One GET of the server list on a fresh connection: the time to the whole answer in ms, negative on failure.
double ServerListTime(std::uint16_t port) {
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    const auto started = Clock::now();
    asio::error_code error;
    socket.connect(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), port), error);
    if (error)
        return -1;
    // Asks the server to close afterwards, since the end of the answer is recognised by the end of
    // the connection.
    const std::string request = "GET /AppServer/Quillmere/index.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    asio::write(socket, asio::buffer(request), error);
    std::string answer;
    std::array<char, 4096> chunk{};
    for (;;) {
        const std::size_t count = socket.read_some(asio::buffer(chunk), error);
        // Appended before the error is tested; at the end of the stream the count is 0, so nothing
        // is added.
        answer.append(chunk.data(), count);
        if (error)
            break;
    }
    // Looks only at the very start of the answer: any status but 200, or an empty answer, is a
    // failure.
    if (answer.rfind("HTTP/1.1 200", 0) != 0)
        return -1;
    return Milliseconds(Clock::now() - started);
}

// The slow connections run on a thread of their own while this one fetches the server list twice a
// second at most. It passes if each fetch succeeds and the slowest takes less than a second.
int RunSlowHttp(const Settings& settings) {
    asio::io_context io;
    const asio::ip::tcp::endpoint endpoint(asio::ip::address_v4::loopback(), settings.HttpPort);
    // One slow connection. It is held through a pointer because the handlers keep references to
    // it, which must stay valid while the list grows.
    struct Slow {
        explicit Slow(asio::io_context& context) : Socket(context), Timer(context) {}
        asio::ip::tcp::socket Socket;
        asio::steady_timer Timer;
        std::size_t Sent = 0;
    };
    // Has no blank line, so the request is never complete. This holds on wrapping round too: the
    // text starts again in the middle of the long header value.
    const std::string head = "GET /AppServer/Quillmere/index.php HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "
                             "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
    std::vector<std::unique_ptr<Slow>> slow;
    // Counted on the runner's thread and read from this one, hence atomic.
    std::atomic<int> connected{0};
    std::atomic<int> cutOff{0};
    // Sends one byte every three seconds and then arms itself again, about five bytes in a
    // 15-second hold. Pending handlers refer to this function and to the connection, so both must
    // live until the runner is joined.
    std::function<void(Slow&)> drip = [&](Slow& one) {
        one.Timer.expires_after(3s);
        one.Timer.async_wait([&](const asio::error_code& error) {
            if (error)
                return;
            asio::async_write(one.Socket, asio::buffer(head.data() + one.Sent % head.size(), 1),
                              [&](const asio::error_code& writeError, std::size_t) {
                                  if (writeError) {
                                      // The server's closing shows up as a failed write, so a cut
                                      // is noticed at the next byte and not at once. The
                                      // connection then stops dripping.
                                      ++cutOff;
                                      return;
                                  }
                                  ++one.Sent;
                                  drip(one);
                              });
        });
    };
    for (int i = 0; i < settings.Slow; ++i) {
        slow.push_back(std::make_unique<Slow>(io));
        Slow& one = *slow.back();
        one.Socket.async_connect(endpoint, [&](const asio::error_code& error) {
            if (error)
                return;
            ++connected;
            drip(one);
        });
    }
    std::thread runner([&] { io.run(); });
    // Gives the slow connections time to open first; the report adds this second to the hold time.
    std::this_thread::sleep_for(1s);
    std::vector<double> times;
    int failures = 0;
    const auto until = Clock::now() + std::chrono::seconds(settings.HoldSeconds);
    while (Clock::now() < until) {
        const double time = ServerListTime(settings.HttpPort);
        if (time < 0)
            ++failures;
        else
            times.push_back(time);
        std::this_thread::sleep_for(500ms);
    }
    std::cout << fmt::format("slowhttp: {} slow connections ({} connected, {} cut off by the server within {} s)\n",
                             settings.Slow, connected.load(), cutOff.load(), settings.HoldSeconds + 1);
    std::cout << fmt::format("server list beside them: {} answers, {} failures, median {:.3f} ms, max {:.3f} ms\n",
                             times.size(), failures, Percentile(times, 0.5), Max(times));
    // The timers keep renewing themselves, so the loop would not end on its own. The join must
    // follow before the locals used by the handlers are destroyed.
    io.stop();
    runner.join();
    return failures == 0 && Max(times) < 1000 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    std::string durability = "full";
    CLI::App app{"Load test of the reference server over loopback"};
    app.add_option("--scenario", settings.Scenario,
                   "auth, flood, hold, slowhttp, takeover, idleflood, noread, accounts or matches")
        ->check(CLI::IsMember(
            {"auth", "flood", "hold", "slowhttp", "takeover", "idleflood", "noread", "accounts", "matches"}))
        ->capture_default_str();
    app.add_option("--connections", settings.Connections,
                   "Concurrent connections (auth, hold, matches; takeover: the attacker's; accounts: the scripts')")
        ->check(CLI::Range(1, 100000))
        ->capture_default_str();
    app.add_option("--pings", settings.Pings, "Pings per connection after authenticating (auth)")
        ->check(CLI::Range(1, 100000))
        ->capture_default_str();
    app.add_option("--depth", settings.Depth, "Pings each connection keeps in flight (auth)")
        ->check(CLI::Range(1, 64))
        ->capture_default_str();
    app.add_option("--waves", settings.Waves, "Rounds of connections, one after the other (auth)")
        ->check(CLI::Range(1, 100000))
        ->capture_default_str();
    app.add_option("--wave-size", settings.WaveSize, "Connections opened at once (hold)")->capture_default_str();
    app.add_option("--flooders", settings.Flooders, "Flooding clients (flood)")->capture_default_str();
    app.add_option("--writes", settings.Writes, "Writes each flooding client sends in one burst (flood)")
        ->capture_default_str();
    app.add_option("--slow", settings.Slow, "Slow HTTP connections (slowhttp)")->capture_default_str();
    app.add_option("--hold-seconds", settings.HoldSeconds, "How long to hold (hold, slowhttp)")->capture_default_str();
    app.add_option("--ping-interval-ms", settings.PingIntervalMs, "Ping interval while held (hold)")
        ->capture_default_str();
    app.add_option("--clients", settings.Clients, "Clients that never read (noread)")->capture_default_str();
    app.add_option("--requests", settings.Requests, "Requests each of them sends (noread)")->capture_default_str();
    app.add_option("--auth-delay-ms", settings.AuthDelayMs, "Time a player takes from connecting to authenticating "
                   "(idleflood)")
        ->capture_default_str();
    app.add_option("--move-interval-ms", settings.MoveIntervalMs, "Time between a player's moves (matches)")
        ->check(CLI::Range(10, 60000))
        ->capture_default_str();
    app.add_option("--ramp-seconds", settings.RampSeconds, "Time over which the players arrive (matches)")
        ->check(CLI::Range(0, 3600))
        ->capture_default_str();
    app.add_option("--match-seconds", settings.MatchSeconds, "Length of a match of the server started here (matches)")
        ->check(CLI::Range(5, 3600))
        ->capture_default_str();
    app.add_option("--client-threads", settings.ClientThreads, "Threads the players run on (matches)")
        ->check(CLI::Range(1, 64))
        ->capture_default_str();
    app.add_option("--sources", settings.Sources,
                   "Loopback addresses the players come from (default: enough for 2000 each)");
    app.add_option("--attacker-address", settings.AttackerAddress, "Loopback address of the attacker")
        ->capture_default_str();
    app.add_option("--variant", settings.Variant, "What the attacker's connections authenticate as (takeover)")
        ->check(CLI::IsMember({"same-device", "force-update", "many-devices"}))
        ->capture_default_str();
    app.add_option("--db-file", settings.Database, "The loaded server's database, for its growth (accounts)");
    app.add_option("--max-seconds", settings.MaxSeconds, "Give up after this long")
        ->check(CLI::Range(1, 3600))
        ->capture_default_str();
    app.add_option("--port", settings.Port, "Load a server already listening on 127.0.0.1:PORT (default: start one)");
    app.add_option("--http-port", settings.HttpPort, "Its HTTP port (slowhttp)");
    app.add_option("--server-pid", settings.ServerPid, "Its process, for resident memory (hold)");
    app.add_option("--db-sync", durability, "Durability of the server started here")
        ->check(CLI::IsMember({"full", "normal"}))
        ->capture_default_str();
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::cerr << "quillmere-server-load: " << error.what() << '\n';
        return 2;
    }

    Quillmere::Log::SetConsole(false);
    std::unique_ptr<Quillmere::Server::ServerRunner> server;
    std::filesystem::path folder;
    if (settings.Port == 0) {
        char pattern[] = "/tmp/quillmere-load-XXXXXX";
        if (!::mkdtemp(pattern)) {
            std::cerr << "quillmere-server-load: cannot make a temporary folder\n";
            return 1;
        }
        folder = pattern;
        Quillmere::Server::ServerOptions options;
        options.Port = 0;
        options.HttpPort = 0;
        options.HttpEnabled = settings.Scenario == "slowhttp";
        options.DataDir = folder.string();
        options.DurableCommits = durability == "full";
        // Every scenario but the one about it creates accounts far faster than one address may.
        if (settings.Scenario != "accounts")
            options.NewAccountsPerAddressPerMinute = 0;
        // The attacker's version must update; the players' does not.
        // The players of the matches scenario get the computer at the first tick.
        if (settings.Scenario == "matches") {
            options.MatchSeconds = settings.MatchSeconds;
            options.BotAfterSeconds = 0;
        }
        if (settings.Variant == "force-update")
            options.MinimumVersion = "1.0.0";
        settings.Database = (folder / "server.sqlite3").string();
        server = std::make_unique<Quillmere::Server::ServerRunner>(options);
        if (!server->Start()) {
            std::cerr << "quillmere-server-load: the server did not start\n";
            return 1;
        }
        server->RunInBackground();
        settings.Port = server->GamePort();
        settings.HttpPort = server->HttpPort();
    }

    int code = 0;
    if (settings.Scenario == "flood")
        code = RunFlood(settings);
    else if (settings.Scenario == "hold")
        code = RunHold(settings);
    else if (settings.Scenario == "slowhttp")
        code = RunSlowHttp(settings);
    else if (settings.Scenario == "takeover")
        code = RunTakeover(settings);
    else if (settings.Scenario == "idleflood")
        code = RunIdleFlood(settings);
    else if (settings.Scenario == "noread")
        code = RunNoRead(settings);
    else if (settings.Scenario == "accounts")
        code = RunAccounts(settings);
    else if (settings.Scenario == "matches")
        code = RunMatches(settings, server.get());
    else
        code = RunAuth(settings);

    if (server)
        server->Stop();
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    return code;
}
