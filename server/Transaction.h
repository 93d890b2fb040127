#pragma once
// A scope that commits every change made inside it at once, or none of them.

namespace Quillmere::Server {

class Database;

class Transaction {
public:
    explicit Transaction(Database* database);
    ~Transaction();
    Transaction(Transaction&& other) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    Transaction& operator=(Transaction&&) = delete;

    // False when the transaction could not start; nothing done inside it will be kept.
    bool IsOpen() const { return database != nullptr; }
    // True once the changes are on disk; after a failed commit everything is rolled back.
    bool Commit();

private:
    Database* database;
};

} // namespace Quillmere::Server
