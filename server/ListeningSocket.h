#pragma once
// Opens a listening socket the way both of the server's ports need it: the address parsed, address reuse on (it
// only lets a restarted server bind past connections still closing; on Linux it never lets a second server
// listen on a port in use, as port sharing would), bound and listening with the system's longest queue.

#include <asio.hpp>

#include <cstdint>
#include <string>

namespace Quillmere::Server {

// Leaves the acceptor listening on bind:port (0 picks a free port); on failure it is closed again and the
// error says why.
asio::error_code Listen(asio::ip::tcp::acceptor& acceptor, const std::string& bind, std::uint16_t port);

} // namespace Quillmere::Server
