#pragma once
// A scriptable HTTP client for tests: canned responses by address, or requests held until completed.

#include "platform/MainThreadDispatcher.h"
#include "platform/http/HttpClient.h"

#include <map>
#include <string>
#include <vector>

namespace Quillmere::Platform {

class FakeHttpClient final : public HttpClient {
public:
    explicit FakeHttpClient(MainThreadDispatcher& dispatcher);

    std::shared_ptr<HttpOperation> Get(HttpRequest request, Completion onDone = {}) override;

    // Every later GET of exactly this address is answered on the next Drain with this response.
    void SetResponse(const std::string& url, HttpResponse response);
    // GETs of addresses without a canned response wait here until Complete or Progress is called.
    int PendingCount() const { return static_cast<int>(pending.size()); }
    // Completes the oldest pending GET of this address; false when none is pending.
    bool Complete(const std::string& url, HttpResponse response);
    // Reports download progress of the oldest pending GET of this address, handed back on the next Drain.
    bool Progress(const std::string& url, std::uint64_t received, std::uint64_t total);

    const std::vector<std::string>& RequestedUrls() const { return requested; }
    const std::vector<HttpRequest>& Requests() const { return requests; }

private:
    struct Pending {
        HttpRequest Request;
        Completion OnDone;
        std::shared_ptr<HttpOperation> Operation;
    };

    MainThreadDispatcher& dispatcher;
    std::map<std::string, HttpResponse> canned;
    std::vector<Pending> pending;
    std::vector<std::string> requested;
    std::vector<HttpRequest> requests;
};

// Shorthand for tests: a finished transfer with this status and body.
HttpResponse MakeHttpResponse(long status, std::string body);

} // namespace Quillmere::Platform
