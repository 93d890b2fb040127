#pragma once
// The server's HTTP side: the server list, the geo-IP answer and the pictures, served on a thread (and an
// io_context) of its own, so that many slow HTTP clients hold neither each other nor the game. At most
// options.MaxHttpConnections are open; a newcomer past that closes the one whose request has waited longest.

#include "server/HttpConnection.h"
#include "server/ImageLibrary.h"
#include "server/ServerOptions.h"

#include <asio.hpp>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <unordered_map>

namespace Quillmere::Server {

class HttpEndpoints {
public:
    // gamePort is the bound game port the server list points at.
    HttpEndpoints(const ServerOptions& options, std::uint16_t gamePort, ImageLibrary images);
    ~HttpEndpoints();
    HttpEndpoints(const HttpEndpoints&) = delete;
    HttpEndpoints& operator=(const HttpEndpoints&) = delete;

    // Binds options.Bind:options.HttpPort (0 picks a free port) for this process alone and starts serving.
    // False, with the reason logged, when it cannot bind (a port another server holds, say).
    bool Start();
    void Stop();
    std::uint16_t Port() const { return boundPort; }

    // The bodies, separate from the transport so they can be checked directly.
    std::string ServerListJson() const;
    std::string GeoIpJson() const;

private:
    void Accept();
    // Makes room for a newcomer by closing the connection whose request has waited longest (the slowest or the
    // longest idle); false when every connection is writing its answer.
    bool CloseLongestWaiting();
    HttpResponse Answer(const HttpRequestHead& request) const;

    ServerOptions options;
    std::uint16_t gamePort;
    ImageLibrary images;
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor;
    HttpConnection::Handler handler;
    std::unordered_map<HttpConnection*, std::weak_ptr<HttpConnection>> live;
    std::thread thread;
    std::uint16_t boundPort = 0;
};

} // namespace Quillmere::Server
