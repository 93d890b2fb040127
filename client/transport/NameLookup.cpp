/*
 * Resolves a host name on a detached thread and reports once on that thread through a callback,
 * unless cancelled first. The thread shares ownership of the lookup, so it may outlive the
 * caller's pointer. One mutex guards the callback and another the installed resolver.
 */
#include "client/transport/NameLookup.h"

#include <thread>
#include <utility>

namespace Quillmere::Networking {
namespace {

std::mutex resolverMutex;
NameLookup::Resolver installedResolver;

NameLookup::Endpoints SystemResolve(const std::string& host, const std::string& port, asio::error_code& error) {
    // A synchronous resolve runs getaddrinfo on the calling thread; the context only carries the service.
    asio::io_context context;
    asio::ip::tcp::resolver resolver(context);
    return resolver.resolve(host, port, error);
}

} // namespace

std::shared_ptr<NameLookup> NameLookup::Start(const std::string& host, int port, Done done) {
    auto lookup = std::make_shared<NameLookup>();
    lookup->done = std::move(done);
    std::thread([lookup, resolve = CurrentResolver(), host, service = std::to_string(port)] {
        asio::error_code error;
        const Endpoints endpoints = resolve(host, service, error);
        // Locked only after the slow resolve, so Cancel need not wait for it.
        std::lock_guard lock(lookup->mutex);
        if (lookup->done)
            lookup->done(error, endpoints);
        lookup->done = nullptr;
    }).detach();
    return lookup;
}

// Waits out a callback that is already running; once this returns, none will start. The callback
// itself must not call it, as the mutex is held around it.
void NameLookup::Cancel() {
    std::lock_guard lock(mutex);
    done = nullptr;
}

void NameLookup::SetResolver(Resolver resolver) {
    std::lock_guard lock(resolverMutex);
    installedResolver = std::move(resolver);
}

NameLookup::Resolver NameLookup::CurrentResolver() {
    std::lock_guard lock(resolverMutex);
    return installedResolver ? installedResolver : Resolver(SystemResolve);
}

} // namespace Quillmere::Networking
