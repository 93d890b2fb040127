#pragma once
// The server's HTTP side: the server list, the geo-IP answer and the pictures, on a thread of its own.

#include "server/ImageLibrary.h"
#include "server/ServerOptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace Quillmere::Server {

class HttpEndpoints {
public:
    // HTTP connections open at once; more are refused until some end.
    static constexpr int MaxConnections = 1024;

    // gamePort is the bound game port the server list points at.
    HttpEndpoints(const ServerOptions& options, std::uint16_t gamePort, ImageLibrary images);
    ~HttpEndpoints();
    HttpEndpoints(const HttpEndpoints&) = delete;
    HttpEndpoints& operator=(const HttpEndpoints&) = delete;

    // Binds options.Bind:options.HttpPort (0 picks a free port) and starts serving. False when it cannot bind.
    bool Start();
    void Stop();
    std::uint16_t Port() const { return boundPort; }

    // The bodies, separate from the transport so they can be checked directly.
    std::string ServerListJson() const;
    std::string GeoIpJson() const;

private:
    ServerOptions options;
    std::uint16_t gamePort;
    ImageLibrary images;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    std::uint16_t boundPort = 0;
};

} // namespace Quillmere::Server
