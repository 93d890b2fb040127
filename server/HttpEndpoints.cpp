#include "server/HttpEndpoints.h"

#include "engine/support/Log.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fmt/format.h>

namespace Quillmere::Server {

HttpEndpoints::HttpEndpoints(const ServerOptions& serverOptions, std::uint16_t boundGamePort, ImageLibrary library)
    : options(serverOptions), gamePort(boundGamePort), images(std::move(library)),
      server(std::make_unique<httplib::Server>()) {}

HttpEndpoints::~HttpEndpoints() {
    Stop();
}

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

bool HttpEndpoints::Start() {
    const auto serverList = [this](const httplib::Request& request, httplib::Response& response) {
        Log::Debug("HTTP server list asked for " + request.path + " version=" + request.get_param_value("version") +
                   " market=" + request.get_param_value("market") + " lang=" + request.get_param_value("lang"));
        response.set_content(ServerListJson(), "application/json");
    };
    server->Get("/AppServer/Quillmere/index.php", serverList);
    server->Get("/wordpress/AppServer/Quillmere/index.php", serverList);
    server->Get("/json", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(GeoIpJson(), "application/json");
    });
    // The pattern admits any rest of the path; ImageLibrary decides what is a servable name.
    server->Get(R"(/images/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string name = request.matches.size() > 1 ? request.matches[1].str() : std::string();
        if (auto image = images.Find(name)) {
            response.set_content(std::move(image->Bytes), image->ContentType.c_str());
            return;
        }
        response.status = 404;
        response.set_content("not found", "text/plain");
    });
    server->set_read_timeout(5, 0);
    server->set_write_timeout(5, 0);
    server->set_payload_max_length(64 * 1024);

    int port = options.HttpPort;
    if (port == 0) {
        port = server->bind_to_any_port(options.Bind);
    } else if (!server->bind_to_port(options.Bind, port)) {
        port = -1;
    }
    if (port <= 0) {
        Log::Error(fmt::format("Cannot listen for HTTP on {}:{}", options.Bind, options.HttpPort));
        return false;
    }
    boundPort = static_cast<std::uint16_t>(port);
    thread = std::thread([this] { server->listen_after_bind(); });
    return true;
}

void HttpEndpoints::Stop() {
    if (thread.joinable()) {
        server->stop();
        thread.join();
    }
}

} // namespace Quillmere::Server
