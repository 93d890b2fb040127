// Nothing committed is lost when the server process is killed outright, and a restart serves the same accounts.

#include "tests/server/TestClient.h"
#include "tests/server/TestSupport.h"

#include "engine/Log.h"
#include "messages/Records.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace Quillmere::Server::Testing {
namespace {

namespace M = Models;
using namespace std::chrono_literals;

// The server in a child process of its own (the same code as quillmere-server's main), so that it can be
// killed with SIGKILL in the middle of its work.
class ServerProcess {
public:
    explicit ServerProcess(ServerOptions options) {
        options.PortsFile = (std::filesystem::path(options.DataDir) / "ports").string();
        std::filesystem::remove(options.PortsFile);
        child = ::fork();
        if (child == 0) {
            Log::SetConsole(false);
            const int code = ServerRunner(options).Run();
            std::_Exit(code);
        }
        // Wait (bounded) for the child to report its port.
        for (int attempt = 0; attempt < 200 && port == 0; ++attempt) {
            std::ifstream file(options.PortsFile);
            std::string word;
            if (file >> word >> port && word == "game")
                break;
            port = 0;
            std::this_thread::sleep_for(50ms);
        }
    }

    ~ServerProcess() { Kill(SIGKILL); }

    std::uint16_t Port() const { return port; }

    // Sends the signal and waits for the child; the exit status, or -1 when it died by a signal.
    int Kill(int signal) {
        if (child <= 0)
            return -1;
        ::kill(child, signal);
        int status = 0;
        ::waitpid(child, &status, 0);
        child = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t child = -1;
    std::uint16_t port = 0;
};

class PersistenceTest : public ::testing::Test {
protected:
    ServerOptions Options() {
        ServerOptions options = LoopbackOptions(folder.Path());
        options.DurableCommits = true;
        options.DatabasePath = (folder.Path() / "kept.sqlite3").string();
        return options;
    }

    std::unique_ptr<TestClient> Authenticated(std::uint16_t port, const std::string& deviceId) {
        auto client = std::make_unique<TestClient>();
        EXPECT_TRUE(client->Connect(port));
        M::AuthenticateRequest request;
        request.DeviceID = deviceId;
        EXPECT_TRUE(client->Call<M::AuthenticateResponse>(request));
        return client;
    }

    TemporaryFolder folder;
};

TEST_F(PersistenceTest, AcknowledgedChangesSurviveSigkill) {
    std::string spinTime;
    {
        ServerProcess server(Options());
        ASSERT_NE(server.Port(), 0);
        auto client = Authenticated(server.Port(), "durable-device");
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
        EXPECT_EQ(server.Kill(SIGKILL), -1);
    }

    ServerProcess restarted(Options());
    ASSERT_NE(restarted.Port(), 0);
    auto client = std::make_unique<TestClient>();
    ASSERT_TRUE(client->Connect(restarted.Port()));
    M::AuthenticateRequest request;
    request.DeviceID = "durable-device";
    auto again = client->Call<M::AuthenticateResponse>(request);
    ASSERT_TRUE(again);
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
        ServerProcess server(Options());
        ASSERT_NE(server.Port(), 0);
        auto client = Authenticated(server.Port(), "clean-device");
        M::ChangeAvatarRequest avatar;
        avatar.AvatarID = 5;
        ASSERT_EQ(client->Call<M::ChangeAvatarResponse>(avatar)->Result, M::ChangeAvatarResult::OK);
        client->Disconnect();
        EXPECT_EQ(server.Kill(SIGTERM), 0);
    }
    ServerProcess restarted(Options());
    ASSERT_NE(restarted.Port(), 0);
    auto client = std::make_unique<TestClient>();
    ASSERT_TRUE(client->Connect(restarted.Port()));
    M::AuthenticateRequest request;
    request.DeviceID = "clean-device";
    auto again = client->Call<M::AuthenticateResponse>(request);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->PlayerData->AvatarID, 5);
}

} // namespace
} // namespace Quillmere::Server::Testing
