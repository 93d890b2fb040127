/*
 * Performs GETs as blocking libcurl transfers on a fixed set of worker threads. Get queues a job,
 * WorkerLoop moves its operation to the running list, and Run drives the transfer while curl's
 * callbacks fill a Transfer on the worker's stack. The outcome reaches the main thread as a posted
 * closure that calls Deliver. The mutex guards the queue, the running list and the stopping flag,
 * while cancellation and client lifetime are atomics read without it.
 */
#include "platform/http/CurlHttpClient.h"

#include "engine/support/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace Quillmere::Platform {
namespace {

void InitialiseCurlOnce() {
    // curl_global_init is not thread-safe on every build, so it runs once before any worker starts.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Lives on the stack of Run for one curl_easy_perform, which is why the raw pointers suffice
// there. Shared and ClientAlive are owning copies for the posted progress closures, which can run
// after the transfer, or even the client, is gone.
struct Transfer {
    HttpOperation* Operation = nullptr;
    MainThreadDispatcher* Dispatcher = nullptr;
    std::shared_ptr<HttpOperation> Shared;
    std::shared_ptr<std::atomic<bool>> ClientAlive;
    std::function<void(int)> OnProgress;
    std::string Body;
    std::size_t MaxBodyBytes = 0;
    bool TooLarge = false;
    int LastPostedPercent = -1;
};

// The size is checked before appending, so Body never grows past the limit: with a limit of 100
// and 90 bytes held, a chunk of 20 is refused whole and 90 remain.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer.Body.size() + bytes > transfer.MaxBodyBytes) {
        transfer.TooLarge = true;
        return 0; // makes curl stop with a write error
    }
    transfer.Body.append(data, bytes);
    return bytes;
}

// Curl calls this regularly during a transfer, also while no bytes arrive, so a cancel is noticed
// even on a stalled connection.
int OnTransferInfo(void* user, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<Transfer*>(user);
    if (transfer.Operation->IsCancelled())
        return 1; // aborts the transfer
    // A declared size over the limit ends the transfer early; when the server gives no size the
    // total is 0 and OnBody enforces the limit instead.
    if (downloadTotal > 0 && static_cast<std::size_t>(downloadTotal) > transfer.MaxBodyBytes) {
        transfer.TooLarge = true;
        return 1;
    }
    transfer.Operation->ReportProgress(static_cast<std::uint64_t>(std::max<curl_off_t>(downloadNow, 0)),
                                       static_cast<std::uint64_t>(std::max<curl_off_t>(downloadTotal, 0)));
    if (transfer.OnProgress) {
        const int percent = transfer.Operation->ProgressPercent();
        // Posts once per new percent rather than per curl call. TakeProgressChange filters again
        // on the main thread: if closures for 10 and 11 wait for the same Drain, the first reports
        // 11 and the second nothing.
        if (percent != transfer.LastPostedPercent) {
            transfer.LastPostedPercent = percent;
            transfer.Dispatcher->Post([operation = transfer.Shared, callback = transfer.OnProgress,
                                       alive = transfer.ClientAlive] {
                int changed = 0;
                if (alive->load() && !operation->IsDone() && !operation->IsCancelled() &&
                    operation->TakeProgressChange(changed))
                    callback(changed);
            });
        }
    }
    return 0;
}

// The flags come before the curl code because a stop from a callback arrives as a general abort or
// write error, which would otherwise read as ConnectionError. A cancel wins even over a transfer
// that finished.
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
    InitialiseCurlOnce();
    // A setting of 0 or less still gives one worker, since without workers queued jobs would never
    // run.
    const int count = std::max(1, settings.MaxConcurrentTransfers);
    for (int i = 0; i < count; ++i)
        workers.emplace_back([this] { WorkerLoop(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(mutex);
        alive->store(false);
        // Set under the mutex so that a worker cannot miss the wake-up between testing its
        // condition and going to sleep.
        stopping = true;
        for (Job& job : queue)
            job.Operation->Cancel();
        queue.clear();
        for (auto& operation : running)
            operation->Cancel();
    }
    // The lock is released before joining, because a worker needs it to take its operation off the
    // running list; holding it here would deadlock.
    wake.notify_all();
    for (std::thread& worker : workers)
        worker.join();
}

std::shared_ptr<HttpOperation> CurlHttpClient::Get(HttpRequest request, Completion onDone) {
    auto operation = std::make_shared<HttpOperation>(request.Url);
    {
        std::lock_guard lock(mutex);
        queue.push_back(Job{std::move(request), std::move(onDone), operation});
    }
    wake.notify_one();
    return operation;
}

void CurlHttpClient::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping)
                return;
            job = std::move(queue.front());
            queue.pop_front();
            // Done under the same lock as the pop, so the destructor finds the operation either
            // queued or running and can cancel it.
            running.push_back(job.Operation);
        }
        Run(job);
        std::lock_guard lock(mutex);
        running.erase(std::find(running.begin(), running.end(), job.Operation));
    }
}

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

    CURL* curl = curl_easy_init();
    if (!curl) {
        response.Result = HttpTransferResult::ConnectionError;
        response.ErrorText = "could not create a transfer";
    } else {
        const auto timeout = job.Request.Timeout.count() > 0 ? job.Request.Timeout : settings.DefaultTimeout;
        char errorBuffer[CURL_ERROR_SIZE] = {};
        static const std::string userAgent = std::string("Quillmere/") + QUILLMERE_VERSION_STRING;
        curl_easy_setopt(curl, CURLOPT_URL, job.Request.Url.c_str());
        // Addresses come from server replies too; only web schemes may be fetched, also after redirects.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(settings.MaxRedirects));
        // Keeps curl from using signals for time-outs, which does not work reliably with several
        // threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
        curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgent.c_str());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnTransferInfo);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        // Curl skips the progress callback unless this is 0, and cancellation depends on that
        // callback.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(curl);

        response.Result = Classify(code, transfer.TooLarge, operation.IsCancelled());
        response.StatusCode = status;
        // Curl itself reports a 404 as CURLE_OK with these options, so the status has to turn it
        // into a failure.
        if (response.Result == HttpTransferResult::Success && status >= 400) {
            response.Result = HttpTransferResult::ProtocolError;
            response.ErrorText = "HTTP/1.1 " + std::to_string(status);
        } else if (response.Result == HttpTransferResult::BodyTooLarge) {
            response.ErrorText = "reply body larger than " + std::to_string(transfer.MaxBodyBytes) + " bytes";
        } else if (response.Result != HttpTransferResult::Success) {
            response.ErrorText = errorBuffer[0] != '\0' ? std::string(errorBuffer) : curl_easy_strerror(code);
        }
        // Bytes of a transfer that broke off are dropped, so a timed-out response has an empty
        // body.
        if (response.Result == HttpTransferResult::Success || response.Result == HttpTransferResult::ProtocolError)
            response.Body = std::move(transfer.Body);
    }

    // A cancelled operation is still marked done, so that pollers see it end; its completion is skipped.
    dispatcher.Post([operation = job.Operation, onDone = std::move(job.OnDone), finished = std::move(response),
                     clientAlive = alive]() mutable {
        if (!clientAlive->load()) {
            operation->Cancel();
            finished.Result = HttpTransferResult::Cancelled;
        }
        operation->Deliver(std::move(finished), onDone);
    });
}

} // namespace Quillmere::Platform
