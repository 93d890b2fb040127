/*
 * Answers a fixed set of paths over HTTP from one acceptor and one private thread. Start binds,
 * queues the first accept and then launches the thread that runs the io_context; from there on,
 * accepting, answering and counting open connections happen on that thread, so they need no lock.
 * Each accepted socket becomes an HttpConnection that calls back into Answer through the shared
 * handler. Stop hands the shutdown to the same thread and waits for it to end.
 */
#include "server/HttpEndpoints.h"

#include "server/ServerLog.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <algorithm>

namespace Quillmere::Server {

HttpEndpoints::HttpEndpoints(const ServerOptions& serverOptions, std::uint16_t boundGamePort, ImageLibrary library)
    : options(serverOptions), gamePort(boundGamePort), images(std::move(library)), acceptor(io),
      handler([this](const HttpRequestHead& request) { return Answer(request); }) {}

// The thread uses the members, so it has to be joined before they are destroyed; destroying a
// joinable std::thread would also end the program.
HttpEndpoints::~HttpEndpoints() {
    Stop();
}

// With host H, game port 7000 and HTTP port 8080, "IP" holds "H:7000" and "CDN" holds "H:8080".
// The HTTP port is 0 until Start has bound it. The option texts must be valid UTF-8, or dump
// throws.
std::string HttpEndpoints::ServerListJson() const {
    const std::string host = AdvertisedHost(options);
    nlohmann::json body;
    body["IP"] = nlohmann::json::array({fmt::format("{}:{}", host, gamePort)});
    body["CDN"] = nlohmann::json::array({fmt::format("{}:{}", host, boundPort)});
    body["UnderMaintenance"] = options.UnderMaintenance;
    body["Timeout"] = options.ServerListTimeoutSeconds;
    body["MaintenanceMessageFarsi"] = options.MaintenanceMessageFarsi;
    body["MaintenanceMessageEnglish"] = options.MaintenanceMessageEnglish;
    return body.dump();
}

// The answer comes from the options alone; the caller's address plays no part.
std::string HttpEndpoints::GeoIpJson() const {
    nlohmann::json body;
    if (options.GeoIpFails) {
        body["status"] = "fail";
        body["message"] = "reserved range";
    } else {
        body["status"] = "success";
        body["country"] = options.Country;
        body["countryCode"] = options.CountryCode;
    }
    return body.dump();
}

// Paths are compared whole, after decoding and without the query. A refused picture name and a
// missing picture both fall through to the same 404.
HttpResponse HttpEndpoints::Answer(const HttpRequestHead& request) const {
    if (request.Path == "/AppServer/Quillmere/index.php" || request.Path == "/wordpress/AppServer/Quillmere/index.php") {
        // The query values are only logged; they do not change the list.
        ServerLog::Debug("HTTP server list asked for " + request.Path + " version=" + request.Param("version") +
                   " market=" + request.Param("market") + " lang=" + request.Param("lang"));
        return HttpResponse{200, "application/json", ServerListJson()};
    }
    if (request.Path == "/json")
        return HttpResponse{200, "application/json", GeoIpJson()};
    // Any rest of the path is handed over; ImageLibrary decides what is a servable name.
    constexpr std::string_view picturePrefix = "/images/";
    if (request.Path.starts_with(picturePrefix) && request.Path.size() > picturePrefix.size())
        if (auto image = images.Find(std::string_view(request.Path).substr(picturePrefix.size())))
            return HttpResponse{200, image->ContentType, std::move(image->Bytes)};
    return HttpResponse{404, "text/plain", "not found"};
}

// Each step runs only if the ones before it succeeded, so the error logged is the first one, an
// unreadable Bind address included. On failure no thread exists, and Stop has nothing to do.
bool HttpEndpoints::Start() {
    asio::error_code error;
    const asio::ip::address address = asio::ip::make_address(options.Bind, error);
    const asio::ip::tcp::endpoint endpoint(address, options.HttpPort);
    // Address reuse only lets a restarted server bind past connections still closing; on Linux it never lets a
    // second server listen on a port in use (port sharing would, and split the clients between two games).
    if (!error)
        acceptor.open(endpoint.protocol(), error);
    if (!error)
        acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), error);
    if (!error)
        acceptor.bind(endpoint, error);
    if (!error)
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        ServerLog::Error(fmt::format("Cannot listen for HTTP on {}:{}: {}", options.Bind, options.HttpPort, error.message()));
        asio::error_code ignored;
        acceptor.close(ignored);
        return false;
    }
    // Read back from the socket because option 0 lets the system choose, and stored before the
    // thread starts, since the server list uses it there.
    boundPort = acceptor.local_endpoint(error).port();
    // An accept must be pending before the thread starts: run() returns at once when the context
    // has no work.
    Accept();
    thread = std::thread([this] { io.run(); });
    return true;
}

void HttpEndpoints::Accept() {
    acceptor.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
        if (error == asio::error::operation_aborted || !acceptor.is_open())
            return;
        if (error) {
            // Out of descriptors: the game side says so; here the next try waits a little.
            auto retry = std::make_shared<asio::steady_timer>(io, std::chrono::milliseconds(100));
            retry->async_wait([this, retry](const asio::error_code& waitError) {
                if (!waitError)
                    Accept();
            });
            return;
        }
        // With 1024 open, the next connection is accepted and closed without a reply, so it does
        // not linger in the listen queue.
        if (open >= MaxConnections) {
            asio::error_code ignored;
            socket.close(ignored);
        } else {
            ++open;
            // At least one second, as a zero or negative option would expire the deadline at once.
            const auto deadline = std::chrono::seconds(std::max(1, options.HttpRequestTimeoutSeconds));
            std::make_shared<HttpConnection>(std::move(socket), handler, deadline, [this] { --open; })->Start();
        }
        Accept();
    });
}

// Returns at once if serving never began or has already been stopped. It must be called from
// another thread, because the serving thread cannot join itself. The acceptor is closed by a
// posted handler so that two threads never touch it together.
void HttpEndpoints::Stop() {
    if (!thread.joinable())
        return;
    // Stopping the context drops the connections with it; the pending handlers are destroyed unrun.
    asio::post(io, [this] {
        asio::error_code ignored;
        acceptor.close(ignored);
        io.stop();
    });
    thread.join();
}

} // namespace Quillmere::Server
