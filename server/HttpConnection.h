#pragma once
// One HTTP connection of the server's own HTTP side: reads a request head (no bodies), answers it, and keeps
// the connection for the next one when the client wants that. Every request, from its first byte (or from the
// end of the previous answer) to the last byte of its answer, has one deadline: a client that sends a byte now
// and then does not get more time for it.

#include "server/HttpRequestHead.h"

#include <asio.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace Quillmere::Server {

struct HttpResponse {
    int Status = 200;
    std::string ContentType = "text/plain";
    std::string Body;
};

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    // A head larger than this is refused (431); no request of the endpoints comes near it.
    static constexpr std::size_t MaxHeadBytes = 8 * 1024;

    using Handler = std::function<HttpResponse(const HttpRequestHead&)>;

    // onClosed runs once, when the connection ends.
    HttpConnection(asio::ip::tcp::socket socket, const Handler& handler, std::chrono::seconds deadline,
                   std::function<void(HttpConnection&)> onClosed);

    void Start();
    void Close();

    // When the request now being read began (its first byte, or the end of the previous answer); and whether an
    // answer is being written, which a connection needing room does not cut short.
    std::chrono::steady_clock::time_point RequestBegan() const { return requestBegan; }
    bool Answering() const { return answering; }

private:
    void ArmDeadline();
    void ReadMore();
    // Answers the head at the front of the buffer if it is complete; false when more bytes are needed.
    bool AnswerBuffered();
    void Send(const HttpResponse& response, bool headOnly, bool keepAlive);

    asio::ip::tcp::socket socket;
    const Handler& handler;
    std::chrono::seconds deadline;
    std::function<void(HttpConnection&)> onClosed;
    asio::steady_timer timer;
    std::chrono::steady_clock::time_point requestBegan;
    bool answering = false;
    std::string buffer;
    std::string outgoing;
    bool closed = false;
};

} // namespace Quillmere::Server
