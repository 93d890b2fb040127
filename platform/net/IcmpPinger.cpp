/*
 * Measures the round trip of a single ICMP echo per ping, each on a thread of its own. Ping clears
 * away finished threads, checks the limit and starts Run, which parses the address, opens a
 * socket, sends the request and polls until a matching reply, the deadline, a cancel or shutdown.
 * Results and failures alike reach the caller through the returned operation. The mutex guards the
 * list of workers; the stopping flag and the sequence counter are shared with the threads without
 * it.
 */
#include "platform/net/IcmpPinger.h"

#include "engine/support/Log.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <system_error>
#include <utility>

namespace Quillmere::Platform {
namespace {

constexpr std::size_t TokenSize = 16;
// Bounds how long a cancel or shutdown can go unnoticed while poll waits for a reply.
constexpr auto PollSlice = std::chrono::milliseconds(50);

// Owns one descriptor: moving hands it over, so a returned socket is never closed twice.
struct Socket {
    int Fd = -1;
    IcmpSocketKind Kind = IcmpSocketKind::None;

    Socket() = default;
    Socket(Socket&& other) noexcept : Fd(std::exchange(other.Fd, -1)), Kind(other.Kind) {}
    Socket& operator=(Socket&&) = delete;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() {
        if (Fd >= 0)
            ::close(Fd);
    }
};

// The datagram kind comes first because it can work without raw-socket privileges. When both
// attempts fail, Fd is -1 and Kind stays None.
Socket OpenSocket(int family) {
    const int protocol = family == AF_INET6 ? static_cast<int>(IPPROTO_ICMPV6) : static_cast<int>(IPPROTO_ICMP);
    Socket result;
    result.Fd = ::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, protocol);
    if (result.Fd >= 0) {
        result.Kind = IcmpSocketKind::Datagram;
        return result;
    }
    result.Fd = ::socket(family, SOCK_RAW | SOCK_CLOEXEC, protocol);
    if (result.Fd >= 0)
        result.Kind = IcmpSocketKind::Raw;
    return result;
}

// The Internet checksum: the inverted ones' complement sum of big-endian 16-bit words, an odd last
// byte counting as the high half of a word.
std::uint16_t Checksum(const std::uint8_t* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2 == 1)
        sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    // Carries are added back until none remain, which can take two rounds: 0x2fffe becomes
    // 0x10000, then 1, and the result is 0xfffe.
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

struct Echo {
    std::uint16_t Identifier = 0;
    std::uint16_t Sequence = 0;
    std::array<std::uint8_t, TokenSize> Token{};
};

// Both ICMP versions share the echo layout: type, code, checksum, identifier, sequence, payload.
std::vector<std::uint8_t> BuildRequest(int family, const Echo& echo) {
    // 24 bytes: 8 of header and 16 of token. The checksum bytes must still be 0 when the sum is
    // taken, so they are filled in last.
    std::vector<std::uint8_t> packet(8 + TokenSize, 0);
    packet[0] = family == AF_INET6 ? ICMP6_ECHO_REQUEST : ICMP_ECHO;
    packet[4] = static_cast<std::uint8_t>(echo.Identifier >> 8);
    packet[5] = static_cast<std::uint8_t>(echo.Identifier);
    packet[6] = static_cast<std::uint8_t>(echo.Sequence >> 8);
    packet[7] = static_cast<std::uint8_t>(echo.Sequence);
    std::memcpy(packet.data() + 8, echo.Token.data(), TokenSize);
    if (family == AF_INET) {
        // The kernel fills in the ICMPv6 checksum itself; for IPv4 raw sockets it is ours to compute.
        const std::uint16_t sum = Checksum(packet.data(), packet.size());
        packet[2] = static_cast<std::uint8_t>(sum >> 8);
        packet[3] = static_cast<std::uint8_t>(sum);
    }
    return packet;
}

bool IsOurReply(int family, IcmpSocketKind kind, const std::uint8_t* data, std::size_t size, const Echo& echo) {
    if (family == AF_INET && kind == IcmpSocketKind::Raw) {
        // Raw IPv4 sockets deliver the IP header in front of the ICMP message.
        if (size < 20)
            return false;
        // The low four bits count 32-bit words: 0x45 gives 5 * 4 = 20 bytes, and IP options make
        // it longer.
        const std::size_t headerSize = static_cast<std::size_t>(data[0] & 0x0f) * 4;
        // Also keeps the unsigned subtraction below from wrapping round.
        if (headerSize < 20 || size < headerSize)
            return false;
        data += headerSize;
        size -= headerSize;
    }
    if (size < 8 + TokenSize)
        return false;
    const std::uint8_t replyType = family == AF_INET6 ? ICMP6_ECHO_REPLY : ICMP_ECHOREPLY;
    // A raw socket can also see the request itself when the host pings its own address, so
    // matching the token alone is not enough.
    if (data[0] != replyType || data[1] != 0)
        return false;
    const auto sequence = static_cast<std::uint16_t>(data[6] << 8 | data[7]);
    if (sequence != echo.Sequence)
        return false;
    // Ping sockets rewrite the identifier to their own port, so only raw sockets can check it; the random
    // token guards both kinds against replies to other processes' echoes.
    if (kind == IcmpSocketKind::Raw) {
        const auto identifier = static_cast<std::uint16_t>(data[4] << 8 | data[5]);
        if (identifier != echo.Identifier)
            return false;
    }
    return std::memcmp(data + 8, echo.Token.data(), TokenSize) == 0;
}

} // namespace

const char* IcmpSocketKindName(IcmpSocketKind kind) {
    switch (kind) {
    case IcmpSocketKind::None: return "None";
    case IcmpSocketKind::Datagram: return "Datagram";
    case IcmpSocketKind::Raw: return "Raw";
    }
    return "Unknown";
}

// Only a probe: the temporary socket closes as soon as its kind is read, and nothing is sent.
IcmpSocketKind IcmpPinger::AvailableSocketKind(int family) {
    return OpenSocket(family).Kind;
}

IcmpPinger::IcmpPinger(IcmpPingerSettings chosen) : settings(chosen) {}

// Joining under the mutex cannot deadlock, as the worker threads never take it. A waiting Run sees
// the stopping flag after about one poll slice.
IcmpPinger::~IcmpPinger() {
    stopping.store(true);
    std::lock_guard lock(mutex);
    for (Worker& worker : workers)
        worker.Thread.join();
}

// The caller must hold the mutex. Finished is the last thing a thread sets, so the join hardly
// waits.
void IcmpPinger::ReapFinished() {
    for (auto it = workers.begin(); it != workers.end();) {
        if (it->Finished->load()) {
            it->Thread.join();
            it = workers.erase(it);
        } else {
            ++it;
        }
    }
}

std::shared_ptr<PingOperation> IcmpPinger::Ping(const std::string& address) {
    auto operation = std::make_shared<PingOperation>(address);
    std::lock_guard lock(mutex);
    ReapFinished();
    // Finished threads were reaped just above and do not count: with a limit of 4, a fifth ping is
    // refused only while four are still listed.
    if (static_cast<int>(workers.size()) >= settings.MaxConcurrentPings) {
        Log::Warning("Ping to " + address + " refused: too many pings running");
        operation->Fail(PingFailure::TooManyPings);
        return operation;
    }
    // Shared by the thread and its Worker entry, so the flag stays put when the vector moves its
    // entries.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    try {
        workers.push_back(Worker{std::thread([this, operation, finished] {
                                     Run(operation);
                                     finished->store(true);
                                 }),
                                 finished});
    } catch (const std::system_error& failure) {
        // Out of threads is an expected failure of this one ping, not of the caller's frame.
        Log::Warning("Ping to " + address + " refused: no thread can be started (" + failure.what() + ")");
        operation->Fail(PingFailure::TooManyPings);
    }
    return operation;
}

void IcmpPinger::Run(std::shared_ptr<PingOperation> operation) {
    addrinfo hints{};
    // Accepts numeric addresses alone, so a host name fails at once instead of waiting for a DNS
    // lookup.
    hints.ai_flags = AI_NUMERICHOST;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(operation->Address().c_str(), nullptr, &hints, &found) != 0 || !found) {
        Log::Warning("Ping to " + operation->Address() + " failed: not a numeric IP address");
        operation->Fail(PingFailure::InvalidAddress);
        return;
    }
    sockaddr_storage target{};
    const socklen_t targetSize = found->ai_addrlen;
    const int family = found->ai_family;
    std::memcpy(&target, found->ai_addr, found->ai_addrlen);
    ::freeaddrinfo(found);

    Socket socket = OpenSocket(family);
    if (socket.Fd < 0) {
        Log::Warning("Ping to " + operation->Address() + " failed: no ICMP socket can be opened (" +
                     std::strerror(errno) + ")");
        operation->Fail(PingFailure::NoSocket);
        return;
    }

    Echo echo;
    std::random_device random;
    echo.Identifier = static_cast<std::uint16_t>(random());
    echo.Sequence = static_cast<std::uint16_t>(nextSequence.fetch_add(1));
    for (auto& byte : echo.Token)
        byte = static_cast<std::uint8_t>(random());
    const std::vector<std::uint8_t> request = BuildRequest(family, echo);

    const auto sentAt = std::chrono::steady_clock::now();
    if (::sendto(socket.Fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&target), targetSize) < 0) {
        Log::Warning("Ping to " + operation->Address() + " failed: " + std::strerror(errno));
        operation->Fail(PingFailure::SendFailed);
        return;
    }

    const auto deadline = sentAt + settings.Timeout;
    std::array<std::uint8_t, 1500> buffer{};
    while (!stopping.load() && !operation->IsCancelled()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            operation->Fail(PingFailure::TimedOut);
            return;
        }
        // With 120 ms left this waits 50, with 20 left it waits 20.
        const auto wait = std::min<std::chrono::steady_clock::duration>(deadline - now, PollSlice);
        pollfd poller{socket.Fd, POLLIN, 0};
        // Rounding up matters: 0.4 ms rounded down would make poll return at once and the loop
        // spin until the deadline.
        const int ready = ::poll(&poller, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
        // Nothing arrived in this slice, or poll failed, for instance through a signal; either way
        // the loop conditions are tested again.
        if (ready <= 0)
            continue;
        // Raw sockets see every ICMP message of the host; a steady stream of others' must not hold the
        // loop past the deadline.
        while (std::chrono::steady_clock::now() < deadline) {
            // Non-blocking, so that once the queued messages are used up control returns to poll
            // and the cancel checks.
            const ssize_t got = ::recv(socket.Fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (got < 0)
                break;
            if (IsOurReply(family, socket.Kind, buffer.data(), static_cast<std::size_t>(got), echo)) {
                const auto elapsed = std::chrono::steady_clock::now() - sentAt;
                // Rounded up so that a reply after 0.3 ms counts as 1 rather than 0.
                operation->Succeed(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(elapsed).count()));
                return;
            }
        }
    }
    // Reached when the loop ends through a cancel or shutdown, since the other outcomes return
    // from inside it.
    operation->Fail(PingFailure::Cancelled);
}

} // namespace Quillmere::Platform
