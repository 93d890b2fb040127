#pragma once
// The thread that owns the database while the server runs. It takes every job that is waiting, runs them all in
// one transaction, commits that once (one sync of the disk for the whole group) and only then hands their
// outcomes back to the game thread, in the order the jobs came in.

#include "server/StorageJob.h"

#include <asio.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Quillmere::Server {

class Database;

class StorageThread {
public:
    // The most jobs one transaction takes; more wait for the next one.
    static constexpr std::size_t MaxBatch = 512;

    // Outcomes are posted to replies (the game thread's io_context).
    StorageThread(Database& database, asio::io_context& replies);
    ~StorageThread();
    StorageThread(const StorageThread&) = delete;
    StorageThread& operator=(const StorageThread&) = delete;

    void Start();
    // Runs the jobs still waiting, then ends the thread. Their outcomes are posted like any others.
    void Stop();

    // From the game thread. Jobs run in the order they are submitted.
    void Submit(std::unique_ptr<StorageJob> job);
    template <class Result>
    void Submit(typename StorageTask<Result>::Work work, typename StorageTask<Result>::Then then) {
        Submit(std::make_unique<StorageTask<Result>>(std::move(work), std::move(then)));
    }

    // Transactions committed so far (one per batch, or one per job after a batch failed).
    std::uint64_t Commits() const { return commits.load(); }

private:
    void Loop();
    // Runs the batch and tells for each job whether its work is on disk.
    std::vector<bool> RunBatch(std::vector<std::unique_ptr<StorageJob>>& batch);

    Database& database;
    asio::io_context& replies;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::unique_ptr<StorageJob>> waiting;
    bool stopping = false;
    std::thread thread;
    std::atomic<std::uint64_t> commits{0};
};

} // namespace Quillmere::Server
