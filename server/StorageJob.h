#pragma once
// One piece of work for the storage thread: it reads or writes the database there, and its outcome is handed
// back on the game thread once the batch it belonged to is on disk.

#include <functional>
#include <optional>
#include <utility>

namespace Quillmere::Server {

class StorageJob {
public:
    virtual ~StorageJob() = default;
    // On the storage thread, inside the batch's transaction. It may run a second time (alone, in a transaction
    // of its own) when its batch could not be committed, so it starts from scratch every time.
    virtual void Run() = 0;
    // On the game thread, after the commit; durable tells whether what the last Run did is kept.
    virtual void Finish(bool durable) = 0;
};

// A job whose work gives a value; the continuation gets it when it is durable and empty when it is not.
template <class Result>
class StorageTask final : public StorageJob {
public:
    using Work = std::function<Result()>;
    using Then = std::function<void(std::optional<Result>)>;

    StorageTask(Work work, Then then) : work(std::move(work)), then(std::move(then)) {}

    void Run() override { result = work(); }
    void Finish(bool durable) override {
        if (!durable)
            result.reset();
        then(std::move(result));
    }

private:
    Work work;
    Then then;
    std::optional<Result> result;
};

} // namespace Quillmere::Server
