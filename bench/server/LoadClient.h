#pragma once
// One simulated client of the load tool: connects, authenticates, then pings a fixed number of times, one
// request at a time, recording every reply time.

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

    void Start();
    void Abort();

private:
    void SendNext();
    void ReadReply();
    void Finish(bool failed);

    asio::ip::tcp::socket socket;
    asio::ip::tcp::endpoint server;
    std::string deviceId;
    int pingsLeft;
    LoadResult& result;
    std::function<void()> onDone;
    std::int32_t nextId = 1;
    bool authenticated = false;
    bool done = false;
    std::chrono::steady_clock::time_point sentAt;
    std::vector<std::uint8_t> outgoing;
    std::uint8_t header[8] = {};
    std::vector<std::uint8_t> body;
};

} // namespace Quillmere::Load
