/*
 * Each step of opening the socket runs only while the shared error code is clear, so the first
 * failure skips the rest and is what the caller gets back.
 */
#include "server/ListeningSocket.h"

namespace Quillmere::Server {

asio::error_code Listen(asio::ip::tcp::acceptor& acceptor, const std::string& bind, std::uint16_t port) {
    asio::error_code error;
    const asio::ip::address address = asio::ip::make_address(bind, error);
    if (error)
        return error;
    const asio::ip::tcp::endpoint endpoint(address, port);
    acceptor.open(endpoint.protocol(), error);
    if (!error)
        acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), error);
    if (!error)
        acceptor.bind(endpoint, error);
    if (!error)
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        // The close reports into its own code, keeping the original error.
        asio::error_code ignored;
        acceptor.close(ignored);
    }
    return error;
}

} // namespace Quillmere::Server
