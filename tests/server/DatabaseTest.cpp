// The accounts file is opened the way its durability promise needs: write-ahead log, and the chosen sync level.

#include "tests/server/TestSupport.h"

#include "server/Database.h"
#include "server/Transaction.h"

#include <gtest/gtest.h>

namespace Quillmere::Server::Testing {
namespace {

struct SyncCase {
    const char* Name;
    Database::Durability Durability;
    std::int64_t Synchronous;  // SQLite's number for the level: 1 normal, 2 full
};

class DatabaseOpen : public ::testing::TestWithParam<SyncCase> {};

TEST_P(DatabaseOpen, UsesTheWriteAheadLogAndTheChosenSync) {
    TemporaryDirectory folder;
    auto database = Database::Open((folder.Path() / "modes.sqlite3").string(), GetParam().Durability);
    ASSERT_TRUE(database);
    Statement journal = database->Prepare("PRAGMA journal_mode");
    ASSERT_EQ(journal.Step(), Statement::StepResult::Row);
    EXPECT_EQ(journal.ColumnText(0), "wal");
    // The sync level belongs to a connection and is not stored in the file, so it has to be read
    // through the very database that Open returned.
    Statement sync = database->Prepare("PRAGMA synchronous");
    ASSERT_EQ(sync.Step(), Statement::StepResult::Row);
    EXPECT_EQ(sync.ColumnInt(0), GetParam().Synchronous);
}

INSTANTIATE_TEST_SUITE_P(Levels, DatabaseOpen,
                         ::testing::Values(SyncCase{"Full", Database::Durability::Full, 2},
                                           SyncCase{"Normal", Database::Durability::Normal, 1}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

TEST(DatabaseTest, AChangeOutsideACommittedTransactionIsNotKept) {
    TemporaryDirectory folder;
    const std::string path = (folder.Path() / "rollback.sqlite3").string();
    {
        auto database = Database::Open(path);
        ASSERT_TRUE(database);
        // The table gets its own committed transaction. Created inside the dropped one, it would
        // vanish with the row and the count below would have nothing to query.
        Transaction kept = database->Begin();
        ASSERT_TRUE(kept.IsOpen());
        ASSERT_TRUE(database->Execute("CREATE TABLE notes (text TEXT)"));
        ASSERT_TRUE(kept.Commit());
        // Declared after the database and before the statement: at the closing brace the statement
        // goes first, then this transaction, then the connection.
        Transaction dropped = database->Begin();
        Statement insert = database->Prepare("INSERT INTO notes (text) VALUES (?1)");
        insert.Bind(1, std::string_view("'); DROP TABLE notes; --"));
        ASSERT_TRUE(insert.Run());
        // Leaves the scope without a commit.
    }
    auto reopened = Database::Open(path);
    ASSERT_TRUE(reopened);
    Statement count = reopened->Prepare("SELECT COUNT(*) FROM notes");
    ASSERT_EQ(count.Step(), Statement::StepResult::Row) << "the table is still there";
    EXPECT_EQ(count.ColumnInt(0), 0);
}

} // namespace
} // namespace Quillmere::Server::Testing
