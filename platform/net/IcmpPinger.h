#pragma once
// The desktop pinger: an unprivileged ping socket where the system allows it, else a raw socket (root).

#include "platform/net/Pinger.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace Quillmere::Platform {

enum class IcmpSocketKind { None, Datagram, Raw };

const char* IcmpSocketKindName(IcmpSocketKind kind);

struct IcmpPingerSettings {
    // How long one echo may take before it counts as lost.
    std::chrono::milliseconds Timeout{10000};
    int MaxConcurrentPings = 16;
};

class IcmpPinger final : public Pinger {
public:
    explicit IcmpPinger(IcmpPingerSettings settings = {});
    // Ends every running ping (marked Cancelled) and waits for their threads.
    ~IcmpPinger() override;

    IcmpPinger(const IcmpPinger&) = delete;
    IcmpPinger& operator=(const IcmpPinger&) = delete;

    std::shared_ptr<PingOperation> Ping(const std::string& address) override;

    // Which socket kind this process can open for the address family (AF_INET or AF_INET6).
    static IcmpSocketKind AvailableSocketKind(int family);

private:
    struct Worker {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Finished;
    };

    void ReapFinished();
    void Run(std::shared_ptr<PingOperation> operation);

    IcmpPingerSettings settings;
    std::atomic<bool> stopping{false};
    std::atomic<unsigned> nextSequence{1};
    std::mutex mutex;
    std::vector<Worker> workers;
};

} // namespace Quillmere::Platform
