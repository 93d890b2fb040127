#pragma once
// One simulated client of the load tool: connects, authenticates, then pings one request at a time, recording
// every reply time: a fixed number of pings back to back, or (with an interval) one ping per interval until a
// moment.

#include <asio.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Quillmere::Load {

struct LoadResult {
    std::vector<double> AuthenticateMilliseconds;
    std::vector<double> PingMilliseconds;
    int Failures = 0;
};

class LoadClient : public std::enable_shared_from_this<LoadClient> {
public:
    LoadClient(asio::io_context& io, asio::ip::tcp::endpoint server, std::string deviceId, int pings,
               LoadResult& result, std::function<void()> onDone);
    // Pings every interval until the moment (then it is done), instead of a number of pings.
    void PingEvery(std::chrono::milliseconds interval, std::chrono::steady_clock::time_point until);
    // Connects from this loopback address rather than 127.0.0.1.
    void ConnectFrom(const asio::ip::address& address) { source = address; }
    // Called once authenticated (before the first ping).
    void OnAuthenticated(std::function<void()> callback) { onAuthenticated = std::move(callback); }

    void Start();
    void Abort();

private:
    void SendNext();
    void ReadReply();
    void Finish(bool failed);

    asio::ip::tcp::socket socket;
    asio::ip::tcp::endpoint server;
    asio::ip::address source = asio::ip::address_v4::loopback();
    std::string deviceId;
    int pingsLeft;
    LoadResult& result;
    std::function<void()> onDone;
    std::function<void()> onAuthenticated;
    std::chrono::milliseconds interval{0};
    std::chrono::steady_clock::time_point until{};
    asio::steady_timer wait;
    std::int32_t nextId = 1;
    bool authenticated = false;
    bool done = false;
    std::chrono::steady_clock::time_point sentAt;
    std::vector<std::uint8_t> outgoing;
    std::uint8_t header[8] = {};
    std::vector<std::uint8_t> body;
};

} // namespace Quillmere::Load
