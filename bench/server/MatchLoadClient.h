#pragma once
// One simulated player of the load tool's matches scenario: authenticates, searches a match against the
// computer, and once it has started moves about once a second (a die, then the end of the walk) until the match
// ends, recording the reply time of each step.

#include <asio.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace Quillmere::Models {
struct Message;
}

namespace Quillmere::Load {

struct MatchLoadResult {
    std::vector<double> AuthenticateMilliseconds;
    std::vector<double> FindMilliseconds;
    // From the search's reply to the start event.
    std::vector<double> StartMilliseconds;
    std::vector<double> MoveMilliseconds;
    std::vector<double> MoveEndedMilliseconds;
    int Started = 0;
    int Ended = 0;
    int Failures = 0;
};

class MatchLoadClient : public std::enable_shared_from_this<MatchLoadClient> {
public:
    MatchLoadClient(asio::io_context& io, asio::ip::tcp::endpoint server, std::string deviceId,
                    std::chrono::milliseconds moveInterval, std::uint64_t seed, MatchLoadResult& result,
                    std::function<void()> onDone);
    void ConnectFrom(const asio::ip::address& address) { source = address; }

    void Start();
    void Abort();

private:
    enum class Step { Authenticate, Find, WaitStart, Idle, Move, MoveEnded, Done };

    void Send(const Models::Message& request, Step step);
    void ReadFrames();
    // False when the connection should end (a failure or the match's end).
    bool OnFrame(std::int32_t id, std::span<const std::uint8_t> body);
    void MoveLater();
    void Finish(bool failed);

    asio::ip::tcp::socket socket;
    asio::ip::tcp::endpoint server;
    asio::ip::address source = asio::ip::address_v4::loopback();
    std::string deviceId;
    std::chrono::milliseconds moveInterval;
    std::mt19937_64 random;
    MatchLoadResult& result;
    std::function<void()> onDone;
    asio::steady_timer wait;
    Step step = Step::Authenticate;
    std::int32_t nextId = 1;
    std::chrono::steady_clock::time_point sentAt;
    std::chrono::steady_clock::time_point foundAt;
    std::vector<std::uint8_t> outgoing;
    std::vector<std::uint8_t> incoming;
    std::size_t incomingUsed = 0;
    bool scheduledBefore = false;
    bool done = false;
};

} // namespace Quillmere::Load
