/*
 * Sets up connection tests in layers: StartServer has to run first, because Connected takes the
 * game port from the running server, and Player authenticates on top of Connected. Two ping
 * helpers then tell whether an open connection still answers and whether it speaks for a player.
 */
#include "tests/server/ConnectionFixture.h"

#include "messages/Records.h"

#include <chrono>

namespace Quillmere::Server::Testing {

namespace M = Models;
using namespace std::chrono_literals;

void ConnectionFixture::StartServer(const std::function<void(ServerOptions&)>& adjust) {
    ServerOptions options = LoopbackOptions(folder.Path());
    options.AuthTimeoutSeconds = 1;
    options.FrameTimeoutSeconds = 1;
    // Runs after the defaults are set, so a test can override them. An empty function is skipped,
    // as calling it would throw.
    if (adjust)
        adjust(options);
    server = std::make_unique<RunningServer>(options);
    ASSERT_TRUE(server->Started());
}

std::unique_ptr<TestClient> ConnectionFixture::Connected(const char* source) {
    auto client = std::make_unique<TestClient>();
    EXPECT_TRUE(client->Connect(server->GamePort(), source)) << source;
    return client;
}

std::unique_ptr<TestClient> ConnectionFixture::Player(const std::string& deviceId, const char* source) {
    auto client = Connected(source);
    M::AuthenticateRequest request;
    request.DeviceID = deviceId;
    auto reply = client->Call<M::AuthenticateResponse>(request);
    EXPECT_TRUE(reply && reply->PlayerData) << deviceId;
    return client;
}

bool ConnectionFixture::Answers(TestClient& client) {
    return client.Call<M::PingResponse>(M::PingRequest{}, 2000ms) != nullptr;
}

bool ConnectionFixture::SpeaksForAPlayer(TestClient& client) {
    auto reply = client.Call<M::PingResponse>(M::PingRequest{}, 2000ms);
    // No reply counts as not speaking for a player.
    return reply && reply->HasConnection;
}

} // namespace Quillmere::Server::Testing
