#pragma once
// A server on loopback with short time-outs, and clients that connect from any loopback address, for the tests
// of what connections may hold.

#include "tests/server/TestClient.h"
#include "tests/server/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace Quillmere::Server::Testing {

class ConnectionFixture : public ::testing::Test {
protected:
    // Time-outs of 1 s unless adjust says otherwise.
    void StartServer(const std::function<void(ServerOptions&)>& adjust = {});

    std::unique_ptr<TestClient> Connected(const char* source = "127.0.0.1");
    // Connected and authenticated as the device, with the player's data in the reply.
    std::unique_ptr<TestClient> Player(const std::string& deviceId, const char* source = "127.0.0.1");

    // True when the connection still answers a ping.
    static bool Answers(TestClient& client);
    // True when a ping on the connection says it speaks for a player.
    static bool SpeaksForAPlayer(TestClient& client);

    TemporaryDirectory folder;
    std::unique_ptr<RunningServer> server;
};

} // namespace Quillmere::Server::Testing
