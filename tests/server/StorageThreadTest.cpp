// The storage thread's group commit: whatever waits goes into one transaction, outcomes come back in order and
// only once durable, and a job that fails costs the others nothing.

#include "tests/server/TestSupport.h"

#include "server/Database.h"
#include "server/StorageThread.h"
#include "server/Transaction.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

namespace Quillmere::Server::Testing {
namespace {

using namespace std::chrono_literals;

class StorageThreadTest : public ::testing::Test {
protected:
    StorageThreadTest() {
        database = Database::Open((folder.Path() / "jobs.sqlite3").string(), Database::Durability::Normal);
        EXPECT_TRUE(database && database->Execute("CREATE TABLE notes (id INTEGER PRIMARY KEY)"));
        storage = std::make_unique<StorageThread>(*database, io);
    }

    // A job that inserts the note in a transaction of its own (a savepoint inside the batch); it tells whether
    // that worked.
    void SubmitInsert(int id) {
        storage->Submit<bool>(
            [this, id] {
                Transaction own = database->Begin();
                Statement insert = database->Prepare("INSERT INTO notes (id) VALUES (?1)");
                insert.Bind(1, std::int64_t{id});
                return own.IsOpen() && insert.Run() && own.Commit();
            },
            [this, id](std::optional<bool> stored) { finished.push_back({id, stored}); });
    }

    // Runs the game side until count outcomes have come back (bounded).
    void AwaitOutcomes(std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (finished.size() < count && std::chrono::steady_clock::now() < deadline) {
            io.restart();
            io.run_for(10ms);
        }
        ASSERT_EQ(finished.size(), count);
    }

    std::vector<std::int64_t> Notes() {
        std::vector<std::int64_t> ids;
        Statement rows = database->Prepare("SELECT id FROM notes ORDER BY id");
        while (rows.Step() == Statement::StepResult::Row)
            ids.push_back(rows.ColumnInt(0));
        return ids;
    }

    struct Outcome {
        int Id = 0;
        std::optional<bool> Stored;  // empty: not durable
    };

    TemporaryDirectory folder;
    std::unique_ptr<Database> database;
    asio::io_context io;
    std::unique_ptr<StorageThread> storage;
    std::vector<Outcome> finished;
};

TEST_F(StorageThreadTest, WaitingJobsShareOneCommitAndComeBackInOrder) {
    for (int id = 1; id <= 20; ++id)
        SubmitInsert(id);
    storage->Start();
    AwaitOutcomes(20);
    storage->Stop();
    EXPECT_EQ(storage->Commits(), 1u);
    for (std::size_t i = 0; i < finished.size(); ++i) {
        EXPECT_EQ(finished[i].Id, static_cast<int>(i + 1));
        EXPECT_EQ(finished[i].Stored, std::optional<bool>(true));
    }
    EXPECT_EQ(Notes().size(), 20u);
}

TEST_F(StorageThreadTest, AFailedJobIsUndoneAloneInsideTheBatch) {
    SubmitInsert(1);
    SubmitInsert(1);  // the same key again: its own savepoint is rolled back
    SubmitInsert(3);
    storage->Start();
    AwaitOutcomes(3);
    storage->Stop();
    EXPECT_EQ(storage->Commits(), 1u);
    EXPECT_EQ(finished[0].Stored, std::optional<bool>(true));
    EXPECT_EQ(finished[1].Stored, std::optional<bool>(false)) << "durable, and it reports its own failure";
    EXPECT_EQ(finished[2].Stored, std::optional<bool>(true));
    EXPECT_EQ(Notes(), (std::vector<std::int64_t>{1, 3}));
}

TEST_F(StorageThreadTest, AJobThatLosesTheTransactionFailsAloneAndTheOthersAreKept) {
    SubmitInsert(1);
    // What SQLite does on its own after a full disk or an I/O error: the whole transaction is rolled back.
    storage->Submit<bool>([this] { return database->Run("ROLLBACK"); },
                          [this](std::optional<bool> stored) { finished.push_back({2, stored}); });
    SubmitInsert(3);
    storage->Start();
    AwaitOutcomes(3);
    storage->Stop();
    EXPECT_EQ(finished[0].Stored, std::optional<bool>(true));
    EXPECT_FALSE(finished[1].Stored) << "reported as not durable";
    EXPECT_EQ(finished[2].Stored, std::optional<bool>(true));
    EXPECT_EQ(Notes(), (std::vector<std::int64_t>{1, 3})) << "the jobs before the loss are done again";
}

TEST_F(StorageThreadTest, StopRunsWhatIsStillWaiting) {
    storage->Start();
    for (int id = 1; id <= 5; ++id)
        SubmitInsert(id);
    storage->Stop();
    EXPECT_EQ(Notes().size(), 5u);
    AwaitOutcomes(5);
}

} // namespace
} // namespace Quillmere::Server::Testing
