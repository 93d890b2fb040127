#pragma once
// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port for one test: GET answers from a table of
// paths, everything else 404, one request per connection. It counts the requests per path.

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace Quillmere::Services::Testing {

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Call before the first request.
    void Serve(const std::string& path, std::string body);
    bool Listening() const { return listener >= 0; }
    std::string Url(const std::string& path) const;
    int Hits(const std::string& path) const;

private:
    void Run();
    void Answer(int connection);

    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::map<std::string, std::string> bodies;
    std::map<std::string, int> hits;
    std::thread thread;
};

} // namespace Quillmere::Services::Testing
