// quillmere-server-load: opens many loopback connections that authenticate and then ping, and reports reply
// times (median, 99th percentile) and requests per second. It starts its own server unless given a port.

#include "bench/server/LoadClient.h"

#include "engine/support/Log.h"
#include "server/ServerRunner.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

namespace {

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t index = std::min(values.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(values.size())));
    return values[index];
}

} // namespace

int main(int argc, char** argv) {
    int connections = 200;
    int pings = 100;
    int maxSeconds = 60;
    std::uint16_t port = 0;
    std::string durability = "full";
    CLI::App app{"Load test of the reference server over loopback"};
    app.add_option("--connections", connections, "Concurrent connections")->check(CLI::Range(1, 2000))->capture_default_str();
    app.add_option("--pings", pings, "Pings per connection after authenticating")->check(CLI::Range(1, 100000))->capture_default_str();
    app.add_option("--max-seconds", maxSeconds, "Give up after this long")->check(CLI::Range(1, 3600))->capture_default_str();
    app.add_option("--port", port, "Load a server already listening on 127.0.0.1:PORT (default: start one)");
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
    if (port == 0) {
        char pattern[] = "/tmp/quillmere-load-XXXXXX";
        if (!::mkdtemp(pattern)) {
            std::cerr << "quillmere-server-load: cannot make a temporary folder\n";
            return 1;
        }
        folder = pattern;
        Quillmere::Server::ServerOptions options;
        options.Port = 0;
        options.HttpEnabled = false;
        options.DataDir = folder.string();
        options.DurableCommits = durability == "full";
        server = std::make_unique<Quillmere::Server::ServerRunner>(options);
        if (!server->Start()) {
            std::cerr << "quillmere-server-load: the server did not start\n";
            return 1;
        }
        server->RunInBackground();
        port = server->GamePort();
    }

    asio::io_context io;
    const asio::ip::tcp::endpoint endpoint(asio::ip::address_v4::loopback(), port);
    Quillmere::Load::LoadResult result;
    std::vector<std::shared_ptr<Quillmere::Load::LoadClient>> clients;
    int running = connections;
    asio::steady_timer deadline(io, std::chrono::seconds(maxSeconds));
    const auto started = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point finished{};
    for (int i = 0; i < connections; ++i) {
        clients.push_back(std::make_shared<Quillmere::Load::LoadClient>(io, endpoint, fmt::format("load-device-{}", i), pings,
                                                                        result, [&] {
                                                                            if (--running == 0) {
                                                                                finished = std::chrono::steady_clock::now();
                                                                                deadline.cancel();
                                                                            }
                                                                        }));
        clients.back()->Start();
    }
    bool timedOut = false;
    deadline.async_wait([&](const asio::error_code& error) {
        if (error)
            return;
        timedOut = true;
        finished = std::chrono::steady_clock::now();
        for (auto& client : clients)
            client->Abort();
    });
    io.run();

    const double seconds = std::chrono::duration<double>(finished - started).count();
    const std::size_t requests = result.AuthenticateMilliseconds.size() + result.PingMilliseconds.size();
    std::cout << fmt::format("connections {} (failed {}), {} pings each{}\n", connections, result.Failures, pings,
                             timedOut ? ", stopped at the time limit" : "");
    std::cout << fmt::format("authenticate: {} replies, median {:.3f} ms, p99 {:.3f} ms\n",
                             result.AuthenticateMilliseconds.size(), Percentile(result.AuthenticateMilliseconds, 0.5),
                             Percentile(result.AuthenticateMilliseconds, 0.99));
    std::cout << fmt::format("ping:         {} replies, median {:.3f} ms, p99 {:.3f} ms\n", result.PingMilliseconds.size(),
                             Percentile(result.PingMilliseconds, 0.5), Percentile(result.PingMilliseconds, 0.99));
    std::cout << fmt::format("throughput:   {} requests in {:.3f} s = {:.0f} requests/s\n", requests, seconds,
                             seconds > 0 ? static_cast<double>(requests) / seconds : 0.0);

    if (server)
        server->Stop();
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    return result.Failures == 0 && !timedOut ? 0 : 1;
}
