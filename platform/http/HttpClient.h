#pragma once
// Asynchronous HTTP GET: requests run off the main thread and their results are handed back on it.

#include "platform/http/HttpOperation.h"
#include "platform/http/HttpTypes.h"

#include <functional>
#include <memory>

namespace Quillmere::Platform {

class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    virtual ~HttpClient() = default;

    // Starts the GET. The completion runs on the main thread (from the dispatcher's Drain) unless the
    // operation is cancelled first; the returned operation can also be polled.
    virtual std::shared_ptr<HttpOperation> Get(HttpRequest request, Completion onDone = {}) = 0;
};

} // namespace Quillmere::Platform
