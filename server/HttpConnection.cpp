#include "server/HttpConnection.h"

#include <fmt/format.h>

#include <array>

namespace Quillmere::Server {
namespace {

const char* StatusText(int status) {
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Content Too Large";
    case 431: return "Request Header Fields Too Large";
    default: return "Error";
    }
}

} // namespace

HttpConnection::HttpConnection(asio::ip::tcp::socket connected, const Handler& requestHandler,
                               std::chrono::seconds requestDeadline,
                               std::function<void(HttpConnection&)> closedCallback)
    : socket(std::move(connected)), handler(requestHandler), deadline(requestDeadline),
      onClosed(std::move(closedCallback)), timer(socket.get_executor()) {}

void HttpConnection::Start() {
    ArmDeadline();
    ReadMore();
}

void HttpConnection::ArmDeadline() {
    requestBegan = std::chrono::steady_clock::now();
    timer.expires_after(deadline);
    timer.async_wait([self = shared_from_this()](const asio::error_code& error) {
        if (!error)
            self->Close();
    });
}

void HttpConnection::Close() {
    if (closed)
        return;
    closed = true;
    asio::error_code ignored;
    timer.cancel();
    socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    if (onClosed)
        onClosed(*this);
}

void HttpConnection::ReadMore() {
    auto chunk = std::make_shared<std::array<char, 2048>>();
    socket.async_read_some(asio::buffer(*chunk), [self = shared_from_this(), chunk](const asio::error_code& error,
                                                                                    std::size_t count) {
        if (self->closed)
            return;
        if (error) {
            self->Close();
            return;
        }
        self->buffer.append(chunk->data(), count);
        if (!self->AnswerBuffered())
            self->ReadMore();
    });
}

bool HttpConnection::AnswerBuffered() {
    const std::size_t end = buffer.find("\r\n\r\n");
    if (end == std::string::npos) {
        // 8192 bytes without a blank line still wait for more; 8193 are refused, and the
        // connection closes because the end of this head is unknown.
        if (buffer.size() <= MaxHeadBytes)
            return false;
        Send(HttpResponse{431, "text/plain", "request head too large"}, false, false);
        return true;
    }
    std::optional<HttpRequestHead> head = HttpRequestHead::Parse(std::string_view(buffer).substr(0, end));
    // What follows the blank line belongs to the next request and stays. The parsed head owns
    // copies of its text.
    buffer.erase(0, end + 4);
    if (!head) {
        Send(HttpResponse{400, "text/plain", "bad request"}, false, false);
        return true;
    }
    // Bodies are not read, so the connection cannot go on after one.
    if (head->HasBody) {
        Send(HttpResponse{413, "text/plain", "no request body is accepted"}, false, false);
        return true;
    }
    const bool headOnly = head->Method == "HEAD";
    if (head->Method != "GET" && !headOnly) {
        Send(HttpResponse{405, "text/plain", "only GET"}, false, head->KeepAlive);
        return true;
    }
    Send(handler(*head), headOnly, head->KeepAlive);
    return true;
}

void HttpConnection::Send(const HttpResponse& response, bool headOnly, bool keepAlive) {
    outgoing = fmt::format("HTTP/1.1 {} {}\r\nContent-Type: {}\r\nContent-Length: {}\r\nConnection: {}\r\n\r\n",
                           response.Status, StatusText(response.Status), response.ContentType, response.Body.size(),
                           keepAlive ? "keep-alive" : "close");
    if (!headOnly)
        outgoing += response.Body;
    answering = true;
    asio::async_write(socket, asio::buffer(outgoing),
                      [self = shared_from_this(), keepAlive](const asio::error_code& error, std::size_t) {
                          self->answering = false;
                          if (self->closed)
                              return;
                          if (error || !keepAlive) {
                              self->Close();
                              return;
                          }
                          // The next request gets a deadline of its own.
                          self->ArmDeadline();
                          if (!self->AnswerBuffered())
                              self->ReadMore();
                      });
}

} // namespace Quillmere::Server
