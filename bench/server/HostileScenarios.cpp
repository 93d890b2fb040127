#include "bench/server/HostileScenarios.h"

#include "bench/server/BlockingClient.h"
#include "bench/server/LoadFigures.h"
#include "messages/Frame.h"
#include "messages/Records.h"

#include <fmt/format.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <iostream>
#include <unordered_map>
#include <array>
#include <memory>
#include <thread>

#include <unistd.h>

namespace Quillmere::Load {
namespace {

namespace M = Models;
using namespace std::chrono_literals;

// One connection of the attacker, on the tool's io_context: connects from the attacker's address, sends its
// bytes (if any), then holds the connection until the server closes it or the scenario ends, reading what comes
// unless it is one that never reads.
class Intruder : public std::enable_shared_from_this<Intruder> {
public:
    struct Counts {
        int Connected = 0;
        int Answered = 0;
        int CutOff = 0;
        int Failed = 0;
    };

    Intruder(asio::io_context& io, std::vector<std::uint8_t> bytes, bool reads, Counts& counts,
             std::function<void()> onSettled, std::function<void(Intruder*)> onGone)
        : socket(io), bytes(std::move(bytes)), reads(reads), counts(counts), onSettled(std::move(onSettled)),
          onGone(std::move(onGone)) {}

    void Start(const asio::ip::address& source, std::uint16_t port) {
        asio::error_code error;
        socket.open(asio::ip::tcp::v4(), error);
        if (!error)
            socket.bind(asio::ip::tcp::endpoint(source, 0), error);
        if (error) {
            Settle(true);
            return Gone();
        }
        socket.async_connect(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), port),
                             [self = shared_from_this()](const asio::error_code& connectError) {
                                 if (connectError) {
                                     self->Settle(true);
                                     return self->Gone();
                                 }
                                 ++self->counts.Connected;
                                 if (!self->bytes.empty())
                                     asio::async_write(self->socket, asio::buffer(self->bytes),
                                                       [self](const asio::error_code& writeError, std::size_t) {
                                                           if (writeError && writeError != asio::error::operation_aborted) {
                                                               ++self->counts.CutOff;
                                                               self->Gone();
                                                           }
                                                       });
                                 // An idle connection or one that never reads is settled once it is in.
                                 if (self->bytes.empty() || !self->reads)
                                     self->Settle(false);
                                 if (self->reads)
                                     self->Hold();
                             });
    }

    void Close() {
        asio::error_code ignored;
        socket.close(ignored);
    }

private:
    // Reads whatever comes (the reply, if any) until the server closes the connection.
    void Hold() {
        socket.async_read_some(asio::buffer(chunk), [self = shared_from_this()](const asio::error_code& error, std::size_t) {
            if (error) {
                if (error != asio::error::operation_aborted)
                    ++self->counts.CutOff;
                self->Settle(false);
                return self->Gone();
            }
            if (!self->answered) {
                self->answered = true;
                ++self->counts.Answered;
                self->Settle(false);
            }
            self->Hold();
        });
    }

    void Settle(bool failed) {
        if (settled)
            return;
        settled = true;
        if (failed)
            ++counts.Failed;
        onSettled();
    }

    void Gone() {
        if (gone)
            return;
        gone = true;
        Close();
        onGone(this);
    }

    asio::ip::tcp::socket socket;
    std::vector<std::uint8_t> bytes;
    bool reads;
    Counts& counts;
    std::function<void()> onSettled;
    std::function<void(Intruder*)> onGone;
    std::array<std::uint8_t, 512> chunk{};
    bool answered = false;
    bool settled = false;
    bool gone = false;
};

// Opens count intruders with at most inFlight of them settling at once, on the calling thread, until all are
// open and stop is set; each intruder's bytes come from bytesFor(i).
class IntruderCrowd {
public:
    IntruderCrowd(const Settings& settings, int count, int inFlight, bool reads,
                  std::function<std::vector<std::uint8_t>(int)> bytesFor)
        : settings(settings), count(count), inFlight(inFlight), reads(reads), bytesFor(std::move(bytesFor)) {}

    void Run(std::atomic<bool>& stop) {
        std::function<void()> openNext = [&] {
            while (!stop && opened < count && opened - settledCount < inFlight) {
                auto intruder = std::make_shared<Intruder>(
                    io, bytesFor(opened), reads, counts,
                    [&] {
                        ++settledCount;
                        asio::post(io, [&] { openNext(); });
                    },
                    [&](Intruder* gone) { live.erase(gone); });
                live.emplace(intruder.get(), intruder);
                ++opened;
                intruder->Start(AttackerSource(settings), settings.Port);
            }
        };
        asio::post(io, openNext);
        asio::steady_timer watch(io);
        std::function<void()> check = [&] {
            watch.expires_after(50ms);
            watch.async_wait([&](const asio::error_code& error) {
                if (error)
                    return;
                connectedNow = counts.Connected;
                failedNow = counts.Failed;
                if (stop) {
                    for (auto& [raw, intruder] : live)
                        intruder->Close();
                    return;
                }
                check();
            });
        };
        check();
        io.run();
    }

    int Opened() const { return opened; }
    // Read from another thread while it runs: a sample taken every 50 ms.
    int ConnectedNow() const { return connectedNow; }
    int FailedNow() const { return failedNow; }
    // Once Run has returned.
    const Intruder::Counts& Counts() const { return counts; }

private:
    const Settings& settings;
    int count;
    int inFlight;
    bool reads;
    std::function<std::vector<std::uint8_t>(int)> bytesFor;
    asio::io_context io;
    std::unordered_map<Intruder*, std::shared_ptr<Intruder>> live;
    Intruder::Counts counts;
    int opened = 0;
    int settledCount = 0;
    std::atomic<int> connectedNow{0};
    std::atomic<int> failedNow{0};
};

std::vector<std::uint8_t> AuthenticationBytes(const std::string& device, const std::string& version = "1.0.0") {
    std::vector<std::uint8_t> frame;
    M::AuthenticateRequest request = Authentication(device);
    request.AppVersion = version;
    M::AppendFrame(frame, 1, &request);
    return frame;
}

// Connects from the player's address, waits, authenticates: the time from connecting to the reply in ms, or a
// negative number when it did not get in.
double PlayerGetsIn(const Settings& settings, const std::string& device, std::chrono::milliseconds wait) {
    asio::io_context io;
    BlockingClient client(io);
    const auto started = Clock::now();
    if (!client.Connect(settings.Port))
        return -1;
    std::this_thread::sleep_for(wait);
    if (client.Call(Authentication(device)) < 0)
        return -1;
    return Milliseconds(Clock::now() - started);
}

std::string Tag() {
    return std::to_string(Clock::now().time_since_epoch().count());
}

} // namespace

int RunTakeover(const Settings& settings) {
    std::atomic<bool> stop{false};
    const std::string device = "takeover-" + Tag();
    IntruderCrowd crowd(settings, settings.Connections, 256, true, [&](int i) {
        if (settings.Variant == "same-device")
            return AuthenticationBytes(device);
        return AuthenticationBytes(fmt::format("{}-{}", device, i), settings.Variant == "force-update" ? "0.0.1" : "1.0.0");
    });
    const auto started = Clock::now();
    std::thread attack([&] { crowd.Run(stop); });
    // The newcomer comes once the attacker has opened everything (or the time is up).
    while (Clock::now() - started < std::chrono::seconds(settings.MaxSeconds) &&
           crowd.ConnectedNow() + crowd.FailedNow() < settings.Connections)
        std::this_thread::sleep_for(10ms);
    const double openSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    const double newcomer = PlayerGetsIn(settings, "newcomer-" + Tag(), 0ms);
    stop = true;
    attack.join();
    const Intruder::Counts& counts = crowd.Counts();
    std::cout << fmt::format("takeover ({}): {} connections from {} in {:.3f} s ({} connected, {} answered, "
                             "{} cut off by the server, {} failed)\n",
                             settings.Variant, crowd.Opened(), settings.AttackerAddress, openSeconds, counts.Connected,
                             counts.Answered, counts.CutOff, counts.Failed);
    std::cout << fmt::format("newcomer from 127.0.0.1: {}\n",
                             newcomer < 0 ? std::string("not authenticated")
                                          : fmt::format("authenticated {:.3f} ms after connecting", newcomer));
    return newcomer >= 0 && newcomer < 1000 ? 0 : 1;
}

int RunIdleFlood(const Settings& settings) {
    std::atomic<bool> stop{false};
    // Enough for the whole run at any rate this machine reaches; the crowd stops when the run does.
    IntruderCrowd crowd(settings, 100000000, 512, true, [](int) { return std::vector<std::uint8_t>{}; });
    std::thread attack([&] { crowd.Run(stop); });
    std::this_thread::sleep_for(500ms);
    const auto started = Clock::now();
    const int before = crowd.ConnectedNow();
    // Players arrive every 20 ms, each on a thread of its own, and take their time to authenticate.
    std::vector<std::thread> players;
    std::vector<double> times(static_cast<std::size_t>(settings.HoldSeconds * 50));
    for (std::size_t i = 0; i < times.size(); ++i) {
        players.emplace_back([&, i] {
            times[i] = PlayerGetsIn(settings, fmt::format("patient-{}-{}", Tag(), i),
                                    std::chrono::milliseconds(settings.AuthDelayMs));
        });
        std::this_thread::sleep_for(20ms);
    }
    for (std::thread& player : players)
        player.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    const int flooded = crowd.ConnectedNow() - before;
    stop = true;
    attack.join();
    std::vector<double> in;
    for (double time : times)
        if (time >= 0)
            in.push_back(time);
    const double share = 100.0 * static_cast<double>(in.size()) / static_cast<double>(times.size());
    std::cout << fmt::format("idleflood: {} idle connections from {} in {:.1f} s = {:.0f} a second ({} cut off by the "
                             "server)\n",
                             flooded, settings.AttackerAddress, seconds, flooded / std::max(1e-9, seconds),
                             crowd.Counts().CutOff);
    std::cout << fmt::format("players from 127.0.0.1 taking {} ms to authenticate: {} of {} got in ({:.1f} %), "
                             "connect to reply median {:.1f} ms, max {:.1f} ms\n",
                             settings.AuthDelayMs, in.size(), times.size(), share, Percentile(in, 0.5), Max(in));
    return share >= 99.0 ? 0 : 1;
}

int RunNoRead(const Settings& settings) {
    const int pid = settings.ServerPid ? settings.ServerPid : static_cast<int>(::getpid());
    const long before = ResidentKiB(pid);
    std::atomic<bool> stop{false};
    // Each authenticates a new account, then asks for the leaderboard again and again and reads nothing.
    const std::string tag = Tag();
    IntruderCrowd crowd(settings, settings.Clients, 64, false, [&](int i) {
        std::vector<std::uint8_t> bytes = AuthenticationBytes(fmt::format("noread-{}-{}", tag, i));
        const M::GetLeaderboardsRequest request;
        for (int k = 0; k < settings.Requests; ++k)
            M::AppendFrame(bytes, 2 + k, &request);
        return bytes;
    });
    std::thread attack([&] { crowd.Run(stop); });

    asio::io_context io;
    BlockingClient steady(io);
    std::vector<double> pings;
    bool failed = !steady.Connect(settings.Port) || steady.Call(Authentication("steady-" + tag)) < 0;
    long peak = before;
    const auto until = Clock::now() + std::chrono::seconds(settings.HoldSeconds);
    while (!failed && Clock::now() < until) {
        const double reply = steady.Call(M::PingRequest{});
        if (reply < 0)
            failed = true;
        else
            pings.push_back(reply);
        peak = std::max(peak, ResidentKiB(pid));
        std::this_thread::sleep_for(10ms);
    }
    stop = true;
    attack.join();
    std::cout << fmt::format("noread: {} clients x {} leaderboard requests, never reading ({} connected, {} cut off "
                             "by the server)\n",
                             settings.Clients, settings.Requests, crowd.Counts().Connected, crowd.Counts().CutOff);
    std::cout << fmt::format("{} resident memory: {} KiB before, peak {} KiB ({:.1f} MB)\n",
                             settings.ServerPid ? "server" : "this process (server and clients)", before, peak,
                             static_cast<double>(peak) * 1024 / 1e6);
    std::cout << fmt::format("well-behaved ping beside them: {} pings, median {:.3f} ms, max {:.3f} ms{}\n",
                             pings.size(), Percentile(pings, 0.5), Max(pings), failed ? " (failed)" : "");
    return !failed && Max(pings) < 100 && static_cast<double>(peak) * 1024 < 300e6 ? 0 : 1;
}

int RunAccounts(const Settings& settings) {
    const std::string tag = Tag();
    // The database with its write-ahead log, where new pages land first.
    const auto fileSize = [&] {
        std::uintmax_t total = 0;
        for (const std::string& path : {settings.Database, settings.Database + "-wal"}) {
            std::error_code error;
            const auto size = settings.Database.empty() ? 0 : std::filesystem::file_size(path, error);
            total += error ? 0 : size;
        }
        return total;
    };
    const std::uintmax_t sizeBefore = fileSize();
    std::atomic<int> created{0};
    std::atomic<int> refused{0};
    const auto until = Clock::now() + std::chrono::seconds(settings.HoldSeconds);
    std::vector<std::thread> scripts;
    for (int c = 0; c < settings.Connections; ++c)
        scripts.emplace_back([&, c] {
            asio::io_context io;
            BlockingClient client(io);
            if (!client.Connect(settings.Port, AttackerSource(settings)))
                return;
            for (int k = 0; Clock::now() < until; ++k)
                (client.Call(Authentication(fmt::format("script-{}-{}-{}", tag, c, k))) < 0 ? refused : created)++;
        });
    for (std::thread& script : scripts)
        script.join();
    std::cout << fmt::format("accounts: {} connections from {} for {} s: {} accounts created, {} refused\n",
                             settings.Connections, settings.AttackerAddress, settings.HoldSeconds, created.load(),
                             refused.load());
    if (!settings.Database.empty())
        std::cout << fmt::format("database: {} KiB before, {} KiB after\n", sizeBefore / 1024, fileSize() / 1024);
    return 0;
}

} // namespace Quillmere::Load
