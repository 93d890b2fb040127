// A database that cannot grow (a full disk): the requests that need room are answered as failures, and the
// server goes on serving everything else.

#include "tests/server/TestClient.h"
#include "tests/server/TestSupport.h"

#include "server/AccountBook.h"
#include "server/AccountService.h"
#include "server/Catalogue.h"
#include "server/Database.h"
#include "server/GameServer.h"
#include "server/SystemClock.h"

#include "engine/support/Log.h"
#include "messages/Records.h"

#include <gtest/gtest.h>

#include <thread>

namespace Quillmere::Server::Testing {
namespace {

namespace M = Models;
using namespace std::chrono_literals;

TEST(StorageFailureTest, AFullDiskFailsOnlyTheRequestsThatNeedRoom) {
    Log::SetConsole(false);
    TemporaryDirectory folder;
    ServerOptions options = LoopbackOptions(folder.Path());
    SystemClock clock;
    auto database = Database::Open((folder.Path() / "full.sqlite3").string(), Database::Durability::Normal);
    ASSERT_TRUE(database);
    {
        const Catalogue catalogue = Catalogue::Default();
        AccountBook book(*database, catalogue, options, clock);
        AccountService accounts(book);
        M::AuthenticateRequest request;
        request.DeviceID = "settled-device";
        ASSERT_TRUE(accounts.Authenticate(request, "127.0.0.1").PlayerId);
    }
    // From here on the file cannot grow by a single page.
    Statement pages = database->Prepare("PRAGMA page_count");
    ASSERT_EQ(pages.Step(), Statement::StepResult::Row);
    ASSERT_TRUE(database->Execute(("PRAGMA max_page_count = " + std::to_string(pages.ColumnInt(0))).c_str()));
    pages = Statement();

    asio::io_context io;
    GameServer game(io, options, *database, clock);
    ASSERT_TRUE(game.Start());
    std::thread gameThread([&] { io.run(); });

    TestClient settled;
    ASSERT_TRUE(settled.Connect(game.Port()));
    M::AuthenticateRequest again;
    again.DeviceID = "settled-device";
    auto back = settled.Call<M::AuthenticateResponse>(again);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->RequestValidityState, M::RequestValidityState::Valid) << "an existing account needs no room";

    // New accounts fill what room the pages had, then fail.
    TestClient newcomer;
    ASSERT_TRUE(newcomer.Connect(game.Port()));
    bool refused = false;
    for (int k = 0; k < 2000 && !refused; ++k) {
        M::AuthenticateRequest fresh;
        fresh.DeviceID = "newcomer-" + std::to_string(k);
        auto reply = newcomer.Call<M::AuthenticateResponse>(fresh);
        ASSERT_TRUE(reply) << "every request is answered";
        refused = reply->RequestValidityState == M::RequestValidityState::Invalid;
    }
    EXPECT_TRUE(refused) << "the disk filled up";

    // Everything that needs no room still works, on the same connections and on new ones.
    EXPECT_TRUE(newcomer.Call<M::PingResponse>(M::PingRequest{}));
    auto data = settled.Call<M::GetPlayerDataResponse>(M::GetPlayerDataRequest{});
    ASSERT_TRUE(data);
    EXPECT_EQ(data->RequestValidityState, M::RequestValidityState::Valid);
    M::ChangeAvatarRequest avatar;
    avatar.AvatarID = 5;
    auto changed = settled.Call<M::ChangeAvatarResponse>(avatar);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->Result, M::ChangeAvatarResult::OK);
    TestClient late;
    ASSERT_TRUE(late.Connect(game.Port()));
    EXPECT_TRUE(late.Call<M::PingResponse>(M::PingRequest{}));

    asio::post(io, [&] { game.Stop(); });
    gameThread.join();
}

} // namespace
} // namespace Quillmere::Server::Testing
