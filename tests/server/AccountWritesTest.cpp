// What the storage does for each request: a read writes nothing, a change writes only the rows it changed, and
// statements are compiled once.

#include "tests/server/MetaGameFixture.h"

namespace Quillmere::Server::Testing {
namespace {

namespace M = Models;

// Measures storage work by the database's own counters, so a needless write shows up even when the
// stored values look right afterwards.
class AccountWritesTest : public MetaGameFixture {
protected:
    // Rows written by what runs inside.
    std::int64_t RowsWrittenBy(const std::function<void()>& run) {
        // The counter is a running total that includes the fixture's earlier writes, so the
        // difference around the call is what matters.
        const std::int64_t before = database->TotalChanges();
        run();
        return database->TotalChanges() - before;
    }
};

TEST_F(AccountWritesTest, ReadsWriteNothing) {
    const int player = NewPlayer("reader");
    EXPECT_EQ(RowsWrittenBy([&] {
                  // Each read is also checked for success. A refused request would write nothing
                  // as well and make the zero meaningless.
                  EXPECT_EQ(meta->GetPlayerData(player).RequestValidityState, M::RequestValidityState::Valid);
                  EXPECT_EQ(accounts->GetProfile(player).RequestValidityState, M::RequestValidityState::Valid);
                  EXPECT_EQ(accounts->GetLeaderboards(player).RequestValidityState, M::RequestValidityState::Valid);
                  EXPECT_TRUE(ledger->SeatFor(player, 1));
                  // Looking a device up must not write, unlike authenticating it, which costs one
                  // row in the table below.
                  EXPECT_TRUE(accounts->FindDevicePlayer(std::string("reader")));
              }),
              0);
}

// One request and the exact number of rows it may write. Both services are passed in so that a
// case can call whichever it needs.
struct WriteCase {
    const char* Name;
    std::function<void(MetaGame&, AccountService&, int player)> Request;
    std::int64_t Rows;
};

class ChangedRows : public AccountWritesTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ChangedRows, AChangeWritesOnlyTheRowsItChanged) {
    // The account is made outside the measured call, so the rows for creating it are not counted.
    const int player = NewPlayer("writer");
    EXPECT_EQ(RowsWrittenBy([&] { GetParam().Request(*meta, *accounts, player); }), GetParam().Rows);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ChangedRows,
    ::testing::Values(
        WriteCase{"Avatar",
                  [](MetaGame&, AccountService& service, int player) {
                      M::ChangeAvatarRequest request;
                      request.AvatarID = 4;
                      service.ChangeAvatar(player, request);
                  },
                  1},
        WriteCase{"SameAvatarAgain",
                  [](MetaGame&, AccountService& service, int player) {
                      M::ChangeAvatarRequest request;
                      // Relies on a new account starting with avatar 0: choosing it again changes
                      // nothing and must not write the row.
                      request.AvatarID = 0;
                      service.ChangeAvatar(player, request);
                  },
                  0},
        WriteCase{"BatchOfOneBooster",
                  [](MetaGame& menu, AccountService&, int player) {
                      M::BuyBoosterBatchRequest request;
                      // A purchase of one booster is expected to change two rows. Saving more of
                      // the player's data than the purchase touched would raise the count.
                      request.BoosterID = 1;
                      menu.BuyBoosterBatch(player, request);
                  },
                  2},
        WriteCase{"RefusedPurchase",
                  [](MetaGame& menu, AccountService&, int player) {
                      M::BuyOneBoosterRequest request;
                      request.BoosterID = 1;  // still in stock
                      menu.BuyOneBooster(player, request);
                  },
                  0},
        WriteCase{"AuthenticationAgain",
                  [](MetaGame&, AccountService& service, int) {
                      M::AuthenticateRequest request;
                      // Must be the device id used to create the player above. Another id would
                      // create a new account, and the count would no longer be that of a returning
                      // player.
                      request.DeviceID = "writer";
                      service.Authenticate(request, "127.0.0.1");
                  },
                  1}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

TEST_F(AccountWritesTest, StatementsAreCompiledOnce) {
    // One pass through creating, reading, changing an avatar, buying, and signing in again.
    const auto round = [&](const std::string& device) {
        const int player = NewPlayer(device);
        meta->GetPlayerData(player);
        M::ChangeAvatarRequest avatar;
        avatar.AvatarID = 3;
        accounts->ChangeAvatar(player, avatar);
        M::BuyBoosterBatchRequest batch;
        batch.BoosterID = 1;
        meta->BuyBoosterBatch(player, batch);
        // The same device a second time takes the path for a known player, so the statements of
        // that path are compiled in the first round too.
        NewPlayer(device);
    };
    round("first-device");
    // Taken after a full round has compiled what these requests need. The later rounds differ in
    // device and player, so a statement with those values written into its text would count as new
    // and fail the test.
    const std::int64_t compiled = database->CompiledStatements();
    round("second-device");
    round("third-device");
    EXPECT_EQ(database->CompiledStatements(), compiled);
}

} // namespace
} // namespace Quillmere::Server::Testing
