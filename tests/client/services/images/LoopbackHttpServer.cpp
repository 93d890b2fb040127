/*
 * Runs a tiny HTTP server on one background thread, which takes connections one after another. The
 * constructor binds a port and starts Run; Run hands each connection to Answer, which reads the
 * request, looks its path up and replies through SendAll. The test thread shares the two maps,
 * bodies and hits, with the server thread through Serve and Hits, so each access holds the mutex.
 * Both poll loops look at the atomic stopping flag after a quiet poll, which lets the destructor
 * join.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Quillmere::Services::Testing {
namespace {

constexpr int PollMilliseconds = 20;
// Checked before each read of up to 2048 bytes, so a request can end up to 2047 bytes above this.
constexpr std::size_t MaxRequestBytes = 16 * 1024;
// A client that sends nothing is dropped after this many polls, so a test can never hang here.
constexpr int MaxIdlePolls = 100;

void SendAll(int connection, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // A send may take only part of the bytes. Without MSG_NOSIGNAL, a client that has already
        // closed would end the test process with SIGPIPE.
        const ssize_t written = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written <= 0)
            return;
        sent += static_cast<std::size_t>(written);
    }
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0)
        return;
    // The port stays zero, so the system picks a free one, and getsockname reads it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 16) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(listener);
        // Makes Listening() false and keeps the destructor from closing the socket again.
        listener = -1;
        return;
    }
    port = ntohs(address.sin_port);
    thread = std::thread([this] { Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stopping = true;
    // Joining comes before closing, so Run never polls a closed descriptor. The thread is not
    // joinable when the constructor returned early.
    if (thread.joinable())
        thread.join();
    if (listener >= 0)
        ::close(listener);
}

void LoopbackHttpServer::Serve(const std::string& path, std::string body) {
    std::lock_guard lock(mutex);
    bodies[path] = std::move(body);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

int LoopbackHttpServer::Hits(const std::string& path) const {
    std::lock_guard lock(mutex);
    auto found = hits.find(path);
    return found == hits.end() ? 0 : found->second;
}

void LoopbackHttpServer::Run() {
    while (!stopping) {
        pollfd waiting{listener, POLLIN, 0};
        if (::poll(&waiting, 1, PollMilliseconds) <= 0)
            continue;
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        Answer(connection);
        ::close(connection);
    }
}

void LoopbackHttpServer::Answer(int connection) {
    std::string request;
    // idle is not reset when bytes arrive: it counts the quiet polls of the whole request, about
    // two seconds in all.
    for (int idle = 0; request.find("\r\n\r\n") == std::string::npos && request.size() < MaxRequestBytes;) {
        pollfd readable{connection, POLLIN, 0};
        if (::poll(&readable, 1, PollMilliseconds) <= 0) {
            if (stopping || ++idle > MaxIdlePolls)
                return;
            continue;
        }
        char buffer[2048];
        const ssize_t received = ::recv(connection, buffer, sizeof buffer, 0);
        if (received <= 0)
            return;
        request.append(buffer, static_cast<std::size_t>(received));
    }

    // "GET /path HTTP/1.1"
    const std::size_t methodEnd = request.find(' ');
    // For "GET /a.png HTTP/1.1" methodEnd is 3 and pathEnd is 10, so the path is the 6 characters
    // from 4. A request without both spaces gets an empty path.
    const std::size_t pathEnd = methodEnd == std::string::npos ? std::string::npos : request.find(' ', methodEnd + 1);
    const std::string method = request.substr(0, methodEnd);
    const std::string path =
        pathEnd == std::string::npos ? std::string() : request.substr(methodEnd + 1, pathEnd - methodEnd - 1);

    std::string status = "404 Not Found";
    std::string body = "not here";
    {
        std::lock_guard lock(mutex);
        // Counted before the lookup, so 404 answers count too, and before the reply, so a client
        // holding its answer is already in Hits.
        ++hits[path];
        if (auto found = bodies.find(path); method == "GET" && found != bodies.end()) {
            status = "200 OK";
            body = found->second;
        }
    }
    SendAll(connection, "HTTP/1.1 " + status + "\r\nContent-Type: image/svg+xml\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

} // namespace Quillmere::Services::Testing
