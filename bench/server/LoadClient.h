#pragma once
// One simulated client of the load tool: connects, authenticates, then pings, recording every reply time: a fixed
// number of pings back to back (a few in flight at once, as a client that pipelines), or (with an interval) one
// ping per interval until a moment.

#include "messages/Frame.h"

#include <asio.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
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
    // Keeps this many pings in flight: each read's replies are answered with as many new pings in one write.
    void Pipeline(int depth) { pipelineDepth = depth < 1 ? 1 : depth; }
    // Connects from this loopback address rather than 127.0.0.1.
    void ConnectFrom(const asio::ip::address& address) { source = address; }
    // Called once authenticated (before the first ping).
    void OnAuthenticated(std::function<void()> callback) { onAuthenticated = std::move(callback); }

    void Start();
    void Abort();

private:
    void SendAuthentication();
    // Sends up to count pings (no more than are left to send) in one write.
    void SendPings(int count);
    void Write();
    void ReadReplies();
    // False when the reply is not the one awaited, or not valid; the client is finished then.
    bool OnReply(std::int32_t id, std::span<const std::uint8_t> body);
    void Finish(bool failed);

    asio::ip::tcp::socket socket;
    asio::ip::tcp::endpoint server;
    asio::ip::address source = asio::ip::address_v4::loopback();
    std::string deviceId;
    int pingsLeft;
    int pingsToSend;
    int pipelineDepth = 1;
    LoadResult& result;
    std::function<void()> onDone;
    std::function<void()> onAuthenticated;
    std::chrono::milliseconds interval{0};
    std::chrono::steady_clock::time_point until{};
    asio::steady_timer wait;
    // The id of the next request to send and of the next reply awaited; the moments the requests in flight
    // were sent, oldest first.
    std::int32_t nextId = 1;
    std::int32_t awaitedId = 1;
    std::deque<std::chrono::steady_clock::time_point> sentAt;
    bool authenticated = false;
    bool done = false;
    // Replies answered by this read, to be replaced by as many pings once the read is handled.
    int repliesThisRead = 0;
    // Requests are appended to one buffer while the other is being written.
    std::vector<std::uint8_t> outgoing;
    std::vector<std::uint8_t> inWrite;
    bool writing = false;
    std::array<std::uint8_t, 16384> incoming{};
    Models::FrameReassembler reassembler;
};

} // namespace Quillmere::Load
