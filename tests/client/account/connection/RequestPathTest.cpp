// The path the screens send their requests through: the live server manager's connection, from the request
// to its own reply record; without a connection, or without a manager, a path that fails the request at once.

#include "client/transport/request/RequestSender.h"
#include "engine/scene/Node.h"
#include "tests/client/account/connection/ConnectionFixture.h"
#include "tests/client/account/connection/ScriptedGamePeer.h"

#include <memory>
#include <optional>
#include <string>

namespace Quillmere::Account::Testing {
namespace {

class RequestPathTest : public ConnectionFixture {
protected:
    // Sends a profile request through the screens' path and counts its failures.
    void SendProfileRequest() {
        Networking::RequestSender::Send(
            Models::GetProfileRequest{},
            [this](std::shared_ptr<Models::GetProfileResponse> reply) { gamesCount = reply->GamesCount; },
            [this] { ++failures; });
    }

    std::optional<std::int32_t> gamesCount;
    int failures = 0;
};

TEST_F(RequestPathTest, ARequestGoesOutOnTheManagersConnectionAndItsReplyComesBackAsItsOwnRecord) {
    ScriptedGamePeer peer;
    peer.SetResponder([](const Models::Message& request) -> std::unique_ptr<Models::Message> {
        if (std::string(request.TypeName()) != "GetProfileRequest")
            return nullptr;
        auto reply = std::make_unique<Models::GetProfileResponse>();
        reply->GamesCount = 17;
        return reply;
    });
    Configure([&](ClientSettings& s) {
        s.ConnectToLocalServer = true;
        s.LocalServerPort = peer.Port();
    });
    ServerManager* manager = BuildManager();
    ASSERT_TRUE(StepUntil([&] { return manager->IsConnectedToServer(); }));

    SendProfileRequest();
    ASSERT_TRUE(StepUntil([&] { return gamesCount.has_value(); }));
    EXPECT_EQ(*gamesCount, 17);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(peer.CountReceived("GetProfileRequest"), 1);
}

TEST_F(RequestPathTest, WithoutAConnectionOrAManagerARequestFailsAtOnce) {
    Configure([](ClientSettings& s) { s.AutoConnect = false; });
    ServerManager* manager = BuildManager();
    ASSERT_EQ(manager->Connection(), nullptr);

    SendProfileRequest();
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(log.Contains("No server connection to send GetProfileRequest"));

    // Once the manager is gone, nothing is left that could record the request.
    Engine::Node::Destroy(manager->GetNode());
    world.StepFrame();
    SendProfileRequest();
    EXPECT_EQ(failures, 2);
    EXPECT_TRUE(log.Contains("No server manager to send GetProfileRequest"));
    EXPECT_FALSE(gamesCount.has_value());
}

} // namespace
} // namespace Quillmere::Account::Testing
