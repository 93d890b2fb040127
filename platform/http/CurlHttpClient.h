#pragma once
// The desktop HTTP client: libcurl transfers on a small pool of worker threads.

#include "platform/MainThreadDispatcher.h"
#include "platform/http/HttpClient.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Quillmere::Platform {

struct CurlHttpClientSettings {
    int MaxConcurrentTransfers = 4;
    std::chrono::milliseconds DefaultTimeout{60000};
    // Bodies beyond this size end the transfer with BodyTooLarge instead of exhausting memory.
    std::size_t MaxBodyBytes = 64u * 1024u * 1024u;
    int MaxRedirects = 5;
};

class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(MainThreadDispatcher& dispatcher, CurlHttpClientSettings settings = {});
    // Cancels every transfer and waits for the workers; completions not yet delivered never run.
    ~CurlHttpClient() override;

    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<HttpOperation> Get(HttpRequest request, Completion onDone = {}) override;

private:
    struct Job {
        HttpRequest Request;
        Completion OnDone;
        std::shared_ptr<HttpOperation> Operation;
    };

    void WorkerLoop();
    void Run(Job& job);

    MainThreadDispatcher& dispatcher;
    CurlHttpClientSettings settings;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    std::vector<std::shared_ptr<HttpOperation>> running;
    bool stopping = false;
    // Cleared by the destructor: results already handed to the dispatcher but not yet drained then end
    // as cancelled, since their completions may refer to objects that went with the client.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    std::vector<std::thread> workers;
};

} // namespace Quillmere::Platform
