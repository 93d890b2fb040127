#pragma once
// One running GET as its caller sees it: progress from any thread, the response once delivered on the
// main thread, and cancellation.

#include "platform/http/HttpTypes.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace Quillmere::Platform {

class HttpOperation {
public:
    explicit HttpOperation(std::string url);

    const std::string& Url() const { return url; }

    // Main-thread view: true once the response has been handed back (and the completion has run).
    bool IsDone() const { return done.load(); }
    // Valid once IsDone() is true.
    const HttpResponse& Response() const { return response; }

    // Download progress in 0..1; 0 while the size is unknown, 1 when finished. Any thread.
    double Progress() const;
    int ProgressPercent() const { return static_cast<int>(Progress() * 100.0); }
    std::uint64_t BytesReceived() const { return received.load(); }

    // Stops the transfer as soon as possible; the completion is then never called.
    void Cancel() { cancelled.store(true); }
    bool IsCancelled() const { return cancelled.load(); }

    // For implementations: called from the transfer thread.
    void ReportProgress(std::uint64_t bytesReceived, std::uint64_t bytesTotal);
    // For implementations: called on the main thread. Returns the percent if it changed since the last call.
    bool TakeProgressChange(int& percent);
    // For implementations: called on the main thread; stores the response and runs the completion.
    void Deliver(HttpResponse finished, const std::function<void(const HttpResponse&)>& completion);

private:
    std::string url;
    std::atomic<bool> done{false};
    std::atomic<bool> cancelled{false};
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::uint64_t> total{0};
    int lastReportedPercent = -1;
    HttpResponse response;
};

} // namespace Quillmere::Platform
