#pragma once
// A scope that commits every change made inside it at once, or none of them. Begun inside another transaction it
// is a savepoint: its commit keeps its changes as part of the outer one, which alone makes them durable.

namespace Quillmere::Server {

class Database;

class Transaction {
public:
    // depth 0 is the outermost transaction; a savepoint has the depth it was opened at.
    Transaction(Database* database, int depth);
    ~Transaction();
    Transaction(Transaction&& other) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    Transaction& operator=(Transaction&&) = delete;

    // False when the transaction could not start; nothing done inside it will be kept.
    bool IsOpen() const { return database != nullptr; }
    // True once the changes are on disk (a savepoint: once they belong to the outer transaction); after a failed
    // commit everything done inside is rolled back.
    bool Commit();

private:
    void RollBack(Database& owner);

    Database* database;
    int depth;
};

} // namespace Quillmere::Server
