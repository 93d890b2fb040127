#include "server/HttpEndpoints.h"

#include "server/ListeningSocket.h"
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

bool HttpEndpoints::Start() {
    if (const asio::error_code error = Listen(acceptor, options.Bind, options.HttpPort)) {
        ServerLog::Error(fmt::format("Cannot listen for HTTP on {}:{}: {}", options.Bind, options.HttpPort, error.message()));
        return false;
    }
    asio::error_code error;
    boundPort = acceptor.local_endpoint(error).port();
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
        const std::size_t cap = static_cast<std::size_t>(std::max(1, options.MaxHttpConnections));
        if (live.size() >= cap && !CloseLongestWaiting()) {
            asio::error_code ignored;
            socket.close(ignored);
        } else {
            const auto deadline = std::chrono::seconds(std::max(1, options.HttpRequestTimeoutSeconds));
            auto connection = std::make_shared<HttpConnection>(std::move(socket), handler, deadline,
                                                               [this](HttpConnection& closed) { live.erase(&closed); });
            live.emplace(connection.get(), connection);
            connection->Start();
        }
        Accept();
    });
}

bool HttpEndpoints::CloseLongestWaiting() {
    std::shared_ptr<HttpConnection> longest;
    for (const auto& [raw, weak] : live) {
        std::shared_ptr<HttpConnection> connection = weak.lock();
        if (connection && !connection->Answering() && (!longest || connection->RequestBegan() < longest->RequestBegan()))
            longest = connection;
    }
    if (!longest)
        return false;
    longest->Close();
    return true;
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
