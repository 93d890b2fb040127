/*
 * Runs HTTP GETs on a fixed set of worker threads and hands results back through the main thread's
 * dispatcher. Get queues a job and returns its operation at once; a worker takes the job, blocks
 * in Run until curl finishes, then posts the completion. The mutex guards the queue, the running
 * list and the stopping flag. The shared alive flag travels with posted tasks, so those that run
 * after the client is gone can tell without touching it.
 */
#include "platform/http/CurlHttpClient.h"

#include "engine/support/Log.h"

#include "platform/http/CurlLibrary.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace Quillmere::Platform {
namespace {

// State of one transfer, kept on Run's stack and reached by both curl callbacks through their user
// pointer. Shared owns the same object as Operation and is copied into posted progress tasks,
// which may run after the transfer has ended.
struct Transfer {
    HttpOperation* Operation = nullptr;
    MainThreadDispatcher* Dispatcher = nullptr;
    std::shared_ptr<HttpOperation> Shared;
    std::shared_ptr<std::atomic<bool>> ClientAlive;
    std::function<void(int)> OnProgress;
    std::string Body;
    std::size_t MaxBodyBytes = 0;
    bool TooLarge = false;
    // Starts at -1 so that a first reading of 0 percent counts as a change.
    int LastPostedPercent = -1;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Tested before appending, so Body never exceeds the limit, even when the server declares no
    // length. With a limit of 1000 and 900 bytes held, a chunk of 100 is kept and one of 101 stops
    // the transfer.
    if (transfer.Body.size() + bytes > transfer.MaxBodyBytes) {
        transfer.TooLarge = true;
        return 0; // makes curl stop with a write error
    }
    transfer.Body.append(data, bytes);
    return bytes;
}

// Curl calls this on the worker thread throughout the transfer, which is how a Cancel from another
// thread reaches a running download.
int OnTransferInfo(void* user, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<Transfer*>(user);
    if (transfer.Operation->IsCancelled())
        return 1; // aborts the transfer
    // Refuses by declared size, before the body is downloaded. A total of 0 means the size is not
    // known, which leaves the check to OnBody.
    if (downloadTotal > 0 && static_cast<std::size_t>(downloadTotal) > transfer.MaxBodyBytes) {
        transfer.TooLarge = true;
        return 1;
    }
    transfer.Operation->ReportProgress(static_cast<std::uint64_t>(std::max<curl_off_t>(downloadNow, 0)),
                                       static_cast<std::uint64_t>(std::max<curl_off_t>(downloadTotal, 0)));
    if (transfer.OnProgress) {
        const int percent = transfer.Operation->ProgressPercent();
        // Posting only when the percentage moves keeps repeated callbacks from flooding the
        // dispatcher.
        if (percent != transfer.LastPostedPercent) {
            transfer.LastPostedPercent = percent;
            transfer.Dispatcher->Post([operation = transfer.Shared, callback = transfer.OnProgress,
                                       alive = transfer.ClientAlive] {
                int changed = 0;
                // Checked again when the task runs, because the client may have gone or the
                // operation ended since it was posted.
                if (alive->load() && !operation->IsDone() && !operation->IsCancelled() &&
                    operation->TakeProgressChange(changed))
                    callback(changed);
            });
        }
    }
    return 0;
}

// Our own aborts reach curl's code as a callback abort or a write error, so the flags are tested
// first; otherwise both would be classed as ConnectionError. Cancellation wins over an oversized
// body.
HttpTransferResult Classify(CURLcode code, bool tooLarge, bool cancelled) {
    if (cancelled)
        return HttpTransferResult::Cancelled;
    if (tooLarge)
        return HttpTransferResult::BodyTooLarge;
    switch (code) {
    case CURLE_OK: return HttpTransferResult::Success;
    case CURLE_OPERATION_TIMEDOUT: return HttpTransferResult::TimedOut;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpTransferResult::InvalidAddress;
    default: return HttpTransferResult::ConnectionError;
    }
}

} // namespace

CurlHttpClient::CurlHttpClient(MainThreadDispatcher& mainThread, CurlHttpClientSettings chosen)
    : dispatcher(mainThread), settings(chosen) {
    // At least one worker, since with a setting of 0 queued jobs would never run.
    const int count = std::max(1, settings.MaxConcurrentTransfers);
    for (int i = 0; i < count; ++i)
        workers.emplace_back([this] { WorkerLoop(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        // Changing stopping under the mutex means a worker about to wait cannot miss the wake-up.
        // Queued jobs are cancelled and dropped without a completion; running ones are cancelled
        // so that the joins below need not wait for full downloads.
        std::lock_guard lock(mutex);
        alive->store(false);
        stopping = true;
        for (Job& job : queue)
            job.Operation->Cancel();
        queue.clear();
        for (auto& operation : running)
            operation->Cancel();
    }
    wake.notify_all();
    for (std::thread& worker : workers)
        worker.join();
}

std::shared_ptr<HttpOperation> CurlHttpClient::Get(HttpRequest request, Completion onDone) {
    // Reads the address before the request is moved into the job.
    auto operation = std::make_shared<HttpOperation>(request.Url);
    {
        std::lock_guard lock(mutex);
        queue.push_back(Job{std::move(request), std::move(onDone), operation});
    }
    wake.notify_one();
    return operation;
}

void CurlHttpClient::WorkerLoop() {
    // libcurl is opened (and initialised, once) by the first worker to get here, not by the thread that
    // makes the client; the others wait for it.
    (void)CurlLibrary::Get();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex);
            // Stopping is tested before the queue is used, so shutdown does not drain waiting
            // jobs.
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping)
                return;
            job = std::move(queue.front());
            queue.pop_front();
            // Listed under the same lock that removes it from the queue, so the destructor finds
            // every unfinished job in one place or the other.
            running.push_back(job.Operation);
        }
        Run(job);
        std::lock_guard lock(mutex);
        // The search always succeeds, because a worker removes only the operation it added itself.
        running.erase(std::find(running.begin(), running.end(), job.Operation));
    }
}

// Posts exactly one task at the end on every path, including when libcurl or a handle is
// unavailable, so the operation can still finish.
void CurlHttpClient::Run(Job& job) {
    HttpOperation& operation = *job.Operation;
    HttpResponse response;

    Transfer transfer;
    transfer.Operation = &operation;
    transfer.Dispatcher = &dispatcher;
    transfer.Shared = job.Operation;
    transfer.ClientAlive = alive;
    transfer.OnProgress = job.Request.OnProgress;
    transfer.MaxBodyBytes = EffectiveBodyLimit(job.Request, settings.MaxBodyBytes);

    const CurlLibrary* library = CurlLibrary::Get();
    CURL* curl = library ? library->EasyInit() : nullptr;
    if (!library) {
        response.Result = HttpTransferResult::ConnectionError;
        response.ErrorText = "no libcurl (" + CurlLibrary::Problem() + ")";
    } else if (!curl) {
        response.Result = HttpTransferResult::ConnectionError;
        response.ErrorText = "could not create a transfer";
    } else {
        // A request timeout of zero or less selects the default.
        const auto timeout = job.Request.Timeout.count() > 0 ? job.Request.Timeout : settings.DefaultTimeout;
        char errorBuffer[CURL_ERROR_SIZE] = {};
        static const std::string userAgent = std::string("Quillmere/") + QUILLMERE_VERSION_STRING;
        library->EasySetopt(curl, CURLOPT_URL, job.Request.Url.c_str());
        // Addresses come from server replies too; only web schemes may be fetched, also after redirects.
        library->EasySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        library->EasySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        library->EasySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        library->EasySetopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(settings.MaxRedirects));
        // Keeps libcurl from using signals for timeouts, which is needed with transfers on several
        // threads.
        library->EasySetopt(curl, CURLOPT_NOSIGNAL, 1L);
        library->EasySetopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
        library->EasySetopt(curl, CURLOPT_USERAGENT, userAgent.c_str());
        library->EasySetopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
        library->EasySetopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
        library->EasySetopt(curl, CURLOPT_WRITEDATA, &transfer);
        library->EasySetopt(curl, CURLOPT_XFERINFOFUNCTION, &OnTransferInfo);
        library->EasySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
        // Curl calls OnTransferInfo only with this set to 0; without it neither progress nor
        // cancellation would work.
        library->EasySetopt(curl, CURLOPT_NOPROGRESS, 0L);

        const CURLcode code = library->EasyPerform(curl);
        long status = 0;
        library->EasyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        library->EasyCleanup(curl);

        // Cancellation is read after the transfer, so one that completed just before Cancel still
        // counts as cancelled.
        response.Result = Classify(code, transfer.TooLarge, operation.IsCancelled());
        response.StatusCode = status;
        // Curl returns CURLE_OK for HTTP error statuses here, so a 404 first classes as Success
        // and becomes ProtocolError.
        if (response.Result == HttpTransferResult::Success && status >= 400) {
            response.Result = HttpTransferResult::ProtocolError;
            response.ErrorText = "HTTP/1.1 " + std::to_string(status);
        } else if (response.Result == HttpTransferResult::BodyTooLarge) {
            response.ErrorText = "reply body larger than " + std::to_string(transfer.MaxBodyBytes) + " bytes";
        } else if (response.Result != HttpTransferResult::Success) {
            response.ErrorText = errorBuffer[0] != '\0' ? std::string(errorBuffer) : library->EasyStrerror(code);
        }
        // An error reply keeps its body for the caller; partial bodies of failed transfers are
        // dropped.
        if (response.Result == HttpTransferResult::Success || response.Result == HttpTransferResult::ProtocolError)
            response.Body = std::move(transfer.Body);
    }

    // A cancelled operation is still marked done, so that pollers see it end; its completion is skipped.
    dispatcher.Post([operation = job.Operation, onDone = std::move(job.OnDone), finished = std::move(response),
                     clientAlive = alive]() mutable {
        // The client may be destroyed between posting and delivery; even a finished download then
        // ends as Cancelled.
        if (!clientAlive->load()) {
            operation->Cancel();
            finished.Result = HttpTransferResult::Cancelled;
        }
        operation->Deliver(std::move(finished), onDone);
    });
}

} // namespace Quillmere::Platform
