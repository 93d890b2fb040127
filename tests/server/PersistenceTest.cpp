// Nothing committed is lost when the quillmere-server process is killed outright, and a restart on the same
// database serves the same accounts.

#include "tests/server/ServerProcess.h"
#include "tests/server/TestClient.h"
#include "tests/server/TestSupport.h"

#include "messages/Records.h"

#include <gtest/gtest.h>

#include <csignal>

namespace Quillmere::Server::Testing {
namespace {

namespace M = Models;

class PersistenceTest : public ::testing::Test {
protected:
    std::unique_ptr<ServerProcess> Launch() {
        auto process = std::make_unique<ServerProcess>(folder.Path(), folder.Path() / "kept.sqlite3");
        EXPECT_NE(process->Port(), 0) << process->Output();
        return process;
    }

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
        auto server = Launch();
        ASSERT_NE(server->Port(), 0);
        auto client = Authenticated(*server, "durable-device");
        M::BuyBoosterBatchRequest batch;
        batch.BoosterID = 1;
        ASSERT_EQ(client->Call<M::BuyBoosterBatchResponse>(batch)->Result, M::BuyBoosterBatchResponseResult::OK);
        auto spin = client->Call<M::SpinWheelOfFortuneResponse>(M::SpinWheelOfFortuneRequest{});
        ASSERT_TRUE(spin);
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
        EXPECT_EQ(server->Stop(SIGTERM), 0) << server->Output();
    }
    auto restarted = Launch();
    ASSERT_NE(restarted->Port(), 0);
    std::unique_ptr<M::AuthenticateResponse> again;
    auto client = Authenticated(*restarted, "clean-device", &again);
    ASSERT_TRUE(again && again->PlayerData);
    EXPECT_EQ(again->PlayerData->AvatarID, 5);
}

} // namespace
} // namespace Quillmere::Server::Testing
