// Nothing committed is lost when the quillmere-server process is killed outright, and a restart on the same
// database serves the same accounts.

#include "tests/server/ServerProcess.h"
#include "tests/server/TestClient.h"
#include "tests/server/TestSupport.h"

#include "messages/Records.h"

#include <gtest/gtest.h>

#include "server/Database.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <random>
#include <thread>

namespace Quillmere::Server::Testing {
namespace {

namespace M = Models;

// All servers of one test share its folder and database file, so a second Launch is a restart on
// what the first one left.
class PersistenceTest : public ::testing::Test {
protected:
    std::unique_ptr<ServerProcess> Launch() {
        // The storm creates accounts far faster than one address may in normal running.
        auto process = std::make_unique<ServerProcess>(folder.Path(), folder.Path() / "kept.sqlite3",
                                                       std::vector<std::string>{"--no-account-limit"});
        // A fatal assertion can't be used in a function that returns a value, so this only records
        // the failure with the server's output; the tests check the port again and stop there.
        EXPECT_NE(process->Port(), 0) << process->Output();
        return process;
    }

    // Connects and signs in, handing over the whole response only if the caller asks for it. The
    // client is returned even when a step failed, with the failure recorded.
    std::unique_ptr<TestClient> Authenticated(const ServerProcess& server, const std::string& deviceId,
                                              std::unique_ptr<M::AuthenticateResponse>* reply = nullptr) {
        auto client = std::make_unique<TestClient>();
        EXPECT_TRUE(client->Connect(server.Port()));
        M::AuthenticateRequest request;
        request.DeviceID = deviceId;
        auto answer = client->Call<M::AuthenticateResponse>(request);
        EXPECT_TRUE(answer);
        if (reply)
            *reply = std::move(answer);
        return client;
    }

    TemporaryDirectory folder;
};

TEST_F(PersistenceTest, AcknowledgedChangesSurviveSigkill) {
    std::string spinTime;
    {
        // The inner block ends the first server and its client before the restart opens the same
        // file.
        auto server = Launch();
        ASSERT_NE(server->Port(), 0);
        auto client = Authenticated(*server, "durable-device");
        M::BuyBoosterBatchRequest batch;
        batch.BoosterID = 1;
        ASSERT_EQ(client->Call<M::BuyBoosterBatchResponse>(batch)->Result, M::BuyBoosterBatchResponseResult::OK);
        auto spin = client->Call<M::SpinWheelOfFortuneResponse>(M::SpinWheelOfFortuneRequest{});
        ASSERT_TRUE(spin);
        // Kept to compare with what the restarted server reports, since the time of the next spin
        // must survive too.
        spinTime = spin->NextSpinDateTimeString.value_or("");
        M::ChangeUsernameRequest rename;
        rename.NewUsername = "Tahmineh";
        ASSERT_EQ(client->Call<M::ChangeUsernameResponse>(rename)->Result, M::ChangeUsernameResult::OK);
        // Killed right after the last acknowledged change, with no chance to shut down.
        EXPECT_EQ(server->Stop(SIGKILL), -1);
    }

    auto restarted = Launch();
    ASSERT_NE(restarted->Port(), 0);
    std::unique_ptr<M::AuthenticateResponse> again;
    // The same device id has to lead to the same account; a new one would not carry the name
    // checked below.
    auto client = Authenticated(*restarted, "durable-device", &again);
    ASSERT_TRUE(again && again->PlayerData);
    EXPECT_EQ(again->PlayerData->Username, "Tahmineh");
    auto data = client->Call<M::GetPlayerDataResponse>(M::GetPlayerDataRequest{});
    ASSERT_TRUE(data);
    const auto& held = *data->PlayerData->PlayerBoostersData->UnlockedBoosters;
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(held[0].BoosterID, 1);
    EXPECT_GE(held[0].RemainedAmount, 8) << "3 at the start, 5 bought, maybe more from the wheel";
    EXPECT_EQ(data->PlayerData->WheelOfFortuneConfig->NextSpinDateTimeString, spinTime);
    // A second spin must be refused: had the kill undone the first, the wheel would be free again.
    EXPECT_EQ(client->Call<M::SpinWheelOfFortuneResponse>(M::SpinWheelOfFortuneRequest{})->RequestValidityState,
              M::RequestValidityState::Invalid)
        << "the spin was used before the kill";
}

TEST_F(PersistenceTest, StopSignalEndsCleanlyAndTheDataStays) {
    {
        auto server = Launch();
        ASSERT_NE(server->Port(), 0);
        auto client = Authenticated(*server, "clean-device");
        M::ChangeAvatarRequest avatar;
        avatar.AvatarID = 5;
        ASSERT_EQ(client->Call<M::ChangeAvatarResponse>(avatar)->Result, M::ChangeAvatarResult::OK);
        client->Disconnect();
        // Stop kills a server that is still running after 10 seconds and then returns -1, so 0
        // shows that it ended by itself.
        EXPECT_EQ(server->Stop(SIGTERM), 0) << server->Output();
    }
    auto restarted = Launch();
    ASSERT_NE(restarted->Port(), 0);
    std::unique_ptr<M::AuthenticateResponse> again;
    auto client = Authenticated(*restarted, "clean-device", &again);
    ASSERT_TRUE(again && again->PlayerData);
    EXPECT_EQ(again->PlayerData->AvatarID, 5);
}

TEST_F(PersistenceTest, EveryAcknowledgedAccountSurvivesKillsDuringAnAuthenticationStorm) {
    constexpr int Rounds = 3;
    constexpr int Connections = 6;
    // A new seed on each run varies the moments of the kills; the trace prints it with any
    // failure.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Grows over all rounds, so each check also covers accounts from before earlier kills.
    std::vector<std::pair<std::string, int>> acknowledged;

    for (int roundIndex = 0; roundIndex < Rounds; ++roundIndex) {
        auto server = Launch();
        ASSERT_NE(server->Port(), 0);
        std::atomic<bool> stop{false};
        std::mutex mutex;
        // Read before the threads start, so it needs no lock.
        std::size_t acknowledgedBefore = acknowledged.size();
        std::vector<std::thread> storm;
        for (int c = 0; c < Connections; ++c)
            storm.emplace_back([&, c] {
                TestClient client;
                if (!client.Connect(server->Port()))
                    return;
                for (int k = 0; !stop && k < 10000; ++k) {
                    M::AuthenticateRequest request;
                    // Round, connection and counter make each id unique, such as storm-0-2-7, so
                    // every request creates an account.
                    request.DeviceID = "storm-" + std::to_string(roundIndex) + "-" + std::to_string(c) + "-" +
                                       std::to_string(k);
                    // The limit lets a thread finish if the kill leaves its request unanswered.
                    auto reply = client.Call<M::AuthenticateResponse>(request, std::chrono::milliseconds(3000));
                    // An account without an answer is not recorded: it may or may not have been
                    // stored, and the test promises nothing about it.
                    if (!reply || !reply->PlayerData)
                        return;
                    // The threads share the list; the lock covers only the append, not the call to
                    // the server.
                    std::lock_guard lock(mutex);
                    acknowledged.emplace_back(*request.DeviceID, reply->PlayerData->PlayerID);
                }
            });
        // Killed at a random moment while the storm runs.
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + random() % 300));
        EXPECT_EQ(server->Stop(SIGKILL), -1);
        stop = true;
        // The threads use this round's server, flag and mutex by reference, so they must end
        // before those go. Once they are joined, the list can be read without the lock. No fatal
        // assertion stands between start and join, as leaving with threads unjoined would
        // terminate the test program.
        for (std::thread& thread : storm)
            thread.join();
        // Without new accounts in this round the checks below would prove nothing about this kill.
        EXPECT_GT(acknowledged.size(), acknowledgedBefore) << "the storm got answers before the kill";

        // Stop has waited for the process to end, so the test has the file to itself, and closes
        // it before the next round's server starts.
        auto database = Database::Open((folder.Path() / "kept.sqlite3").string());
        ASSERT_TRUE(database);
        // SQLite answers with a single row "ok" when it finds the file sound, and otherwise with
        // the problems it found.
        Statement integrity = database->Prepare("PRAGMA integrity_check");
        ASSERT_EQ(integrity.Step(), Statement::StepResult::Row);
        EXPECT_EQ(integrity.ColumnText(0), "ok");
        for (const auto& [device, player] : acknowledged) {
            Statement owner = database->Prepare("SELECT player_id FROM devices WHERE device_id = ?1");
            owner.Bind(1, std::string_view(device));
            ASSERT_EQ(owner.Step(), Statement::StepResult::Row) << device << " was acknowledged but is gone";
            // The device must still belong to the player number the client was told, not merely
            // exist.
            EXPECT_EQ(owner.ColumnInt(0), player) << device;
        }
    }
}

} // namespace
} // namespace Quillmere::Server::Testing
