#pragma once
// A server on loopback with short time-outs, and clients that connect from any loopback address, for the tests
// of what connections may hold; and a capture of the log lines while it lives.

#include "tests/server/TestClient.h"
#include "tests/server/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Server::Testing {

// Every log line while it lives.
class LogLines {
public:
    LogLines();
    ~LogLines();
    // The lines that start with the text.
    int Count(std::string_view start);

private:
    int sink = 0;
    std::mutex mutex;
    std::vector<std::string> lines;
};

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
