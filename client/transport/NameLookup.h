#pragma once
// Host-name lookups on a detached thread of their own. A system resolver may take seconds to answer, and
// the peer that asked must be able to go at once: cancelling a lookup never waits for the resolver, only for
// a completion already being delivered (which does no more than post work).

#include <asio.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace Quillmere::Networking {

class NameLookup {
public:
    using Endpoints = asio::ip::tcp::resolver::results_type;
    using Done = std::function<void(const asio::error_code& error, const Endpoints& endpoints)>;
    // Resolves host and port, blocking; the default asks the system.
    using Resolver = std::function<Endpoints(const std::string& host, const std::string& port, asio::error_code& error)>;

    // Starts a lookup; `done` runs on the lookup's thread unless the lookup was cancelled first.
    static std::shared_ptr<NameLookup> Start(const std::string& host, int port, Done done);
    // Once this returns, `done` is neither running nor will it run.
    void Cancel();

    // The resolver later lookups use; null restores the system's. For tests of slow lookups.
    static void SetResolver(Resolver resolver);

private:
    static Resolver CurrentResolver();

    std::mutex mutex;
    Done done;
};

} // namespace Quillmere::Networking
