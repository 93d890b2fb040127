/*
 * Plays the part of a network client from stored data, handing results back through the dispatcher
 * so that completions run on Drain and not inside Get. A request with a canned answer is posted at
 * once; others wait in pending until Complete posts theirs. There is no locking, so the calls
 * belong on one thread.
 */
#include "platform/http/FakeHttpClient.h"

#include <algorithm>

namespace Quillmere::Platform {

HttpResponse MakeHttpResponse(long status, std::string body) {
    HttpResponse response;
    response.StatusCode = status;
    response.Body = std::move(body);
    // Uses the same boundary as the curl client: 399 is a Success, 404 a ProtocolError that keeps
    // its body.
    response.Result = status >= 400 ? HttpTransferResult::ProtocolError : HttpTransferResult::Success;
    if (status >= 400)
        response.ErrorText = "HTTP/1.1 " + std::to_string(status);
    return response;
}

FakeHttpClient::FakeHttpClient(MainThreadDispatcher& mainThread) : dispatcher(mainThread) {}

std::shared_ptr<HttpOperation> FakeHttpClient::Get(HttpRequest request, Completion onDone) {
    auto operation = std::make_shared<HttpOperation>(request.Url);
    requested.push_back(request.Url);
    requests.push_back(request);
    if (auto found = canned.find(request.Url); found != canned.end()) {
        // A copy, so the body limit of this request leaves the canned response whole for later
        // ones.
        HttpResponse response = found->second;
        ApplyBodyLimit(response, request.MaxBodyBytes);
        dispatcher.Post([operation, onDone = std::move(onDone), response = std::move(response)]() mutable {
            operation->Deliver(std::move(response), onDone);
        });
    } else {
        pending.push_back(Pending{std::move(request), std::move(onDone), operation});
    }
    return operation;
}

void FakeHttpClient::SetResponse(const std::string& url, HttpResponse response) {
    canned[url] = std::move(response);
}

bool FakeHttpClient::Complete(const std::string& url, HttpResponse response) {
    auto found = std::find_if(pending.begin(), pending.end(), [&](const Pending& p) { return p.Request.Url == url; });
    if (found == pending.end())
        return false;
    // Moved out before the erase destroys the entry; PendingCount drops now although the
    // completion waits for Drain.
    Pending finished = std::move(*found);
    pending.erase(found);
    ApplyBodyLimit(response, finished.Request.MaxBodyBytes);
    dispatcher.Post([finished = std::move(finished), response = std::move(response)]() mutable {
        finished.Operation->Deliver(std::move(response), finished.OnDone);
    });
    return true;
}

bool FakeHttpClient::Progress(const std::string& url, std::uint64_t received, std::uint64_t total) {
    auto found = std::find_if(pending.begin(), pending.end(), [&](const Pending& p) { return p.Request.Url == url; });
    if (found == pending.end())
        return false;
    found->Operation->ReportProgress(received, total);
    // The request stays pending. Two calls before one Drain, 25 and then 50 of 100, give a single
    // callback with 50.
    dispatcher.Post([operation = found->Operation, callback = found->Request.OnProgress] {
        int percent = 0;
        if (callback && !operation->IsDone() && operation->TakeProgressChange(percent))
            callback(percent);
    });
    return true;
}

} // namespace Quillmere::Platform
