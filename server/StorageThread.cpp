/*
 * Carries jobs from Submit through a mutex-guarded queue to one worker thread, which runs them in
 * batches and posts their Finish calls to replies. A batch that cannot be committed whole is run
 * again job by job. Outcomes arrive only while the replies io_context is being run.
 */
#include "server/StorageThread.h"

#include "server/ServerLog.h"
#include "server/Database.h"
#include "server/Transaction.h"

#include <fmt/format.h>

namespace Quillmere::Server {

StorageThread::StorageThread(Database& db, asio::io_context& replyContext) : database(db), replies(replyContext) {}

StorageThread::~StorageThread() {
    Stop();
}

void StorageThread::Start() {
    if (thread.joinable())
        return;
    {
        std::lock_guard lock(mutex);
        // Cleared before the thread starts; left over from an earlier Stop, it would end Loop as
        // soon as the queue was empty.
        stopping = false;
    }
    thread = std::thread([this] { Loop(); });
}

void StorageThread::Stop() {
    {
        std::lock_guard lock(mutex);
        // Changed under the mutex so that Loop cannot miss it between testing its condition and
        // going to sleep.
        stopping = true;
    }
    wake.notify_one();
    if (thread.joinable())
        thread.join();
}

void StorageThread::Submit(std::unique_ptr<StorageJob> job) {
    {
        std::lock_guard lock(mutex);
        waiting.push_back(std::move(job));
    }
    wake.notify_one();
}

void StorageThread::Loop() {
    for (;;) {
        std::vector<std::unique_ptr<StorageJob>> batch;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !waiting.empty(); });
            // Tests the queue rather than stopping, so jobs submitted before a stop are still run.
            // With 1300 waiting, the batches are 512, 512 and 276.
            if (waiting.empty())
                return;
            while (!waiting.empty() && batch.size() < MaxBatch) {
                batch.push_back(std::move(waiting.front()));
                waiting.pop_front();
            }
        }
        std::vector<bool> durable = RunBatch(batch);
        // The jobs move into the handler, so Finish runs on the thread that runs replies, in batch
        // order.
        asio::post(replies, [jobs = std::move(batch), durable = std::move(durable)]() mutable {
            for (std::size_t i = 0; i < jobs.size(); ++i)
                jobs[i]->Finish(durable[i]);
        });
    }
}

std::vector<bool> StorageThread::RunBatch(std::vector<std::unique_ptr<StorageJob>>& batch) {
    std::vector<bool> durable(batch.size(), false);
    {
        // The inner scope matters: group's destructor rolls back a failed batch before the retries
        // begin transactions of their own.
        Transaction group = database.Begin();
        if (group.IsOpen()) {
            bool intact = true;
            for (auto& job : batch) {
                job->Run();
                // A full disk or an I/O error can make SQLite roll the whole transaction back on its own; what
                // the earlier jobs did is then gone too.
                if (!database.InTransaction()) {
                    intact = false;
                    break;
                }
            }
            if (intact && group.Commit()) {
                ++commits;
                durable.assign(batch.size(), true);
                return durable;
            }
        }
    }
    if (batch.size() > 1)
        ServerLog::Warning(fmt::format("{} storage jobs could not be committed together; committing them one by one",
                                 batch.size()));
    // One at a time, so that only the jobs that fail themselves are answered as failures.
    for (std::size_t i = 0; i < batch.size(); ++i) {
        Transaction own = database.Begin();
        // The job is not run, and its durable entry stays false.
        if (!own.IsOpen())
            continue;
        batch[i]->Run();
        durable[i] = database.InTransaction() && own.Commit();
        if (durable[i])
            ++commits;
    }
    return durable;
}

} // namespace Quillmere::Server
