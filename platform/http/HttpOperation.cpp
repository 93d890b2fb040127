/*
 * Carries one GET's progress from the transfer thread to the main thread through atomics, while
 * the response and the last reported percent are plain fields meant for the main thread alone.
 */
#include "platform/http/HttpOperation.h"

#include <algorithm>

namespace Quillmere::Platform {

HttpOperation::HttpOperation(std::string address) : url(std::move(address)) {}

double HttpOperation::Progress() const {
    if (done.load())
        return 1.0;
    const std::uint64_t size = total.load();
    if (size == 0)
        return 0.0;
    // The transfer thread may report the size before the bytes; clamp so callers never see more than 1.
    return std::clamp(static_cast<double>(received.load()) / static_cast<double>(size), 0.0, 1.0);
}

void HttpOperation::ReportProgress(std::uint64_t bytesReceived, std::uint64_t bytesTotal) {
    total.store(bytesTotal);
    received.store(bytesReceived);
}

// The first call reports even 0, as the last percent starts at -1.
bool HttpOperation::TakeProgressChange(int& percent) {
    const int now = ProgressPercent();
    if (now == lastReportedPercent)
        return false;
    lastReportedPercent = now;
    percent = now;
    return true;
}

void HttpOperation::Deliver(HttpResponse finished, const std::function<void(const HttpResponse&)>& completion) {
    if (done.load())
        return;
    response = std::move(finished);
    // Set before the completion runs, so code called from it can already read Response(); a second
    // Deliver changes nothing.
    done.store(true);
    if (completion && !cancelled.load())
        completion(response);
}

} // namespace Quillmere::Platform
