#pragma once
// A headless screen with the dialog, the screen name under the test's control, and helpers that connect a
// request layer to a scripted loopback peer and answer its frames.

#include "client/account/connection/DialogRequestFeedback.h"
#include "client/services/localization/LocalizationManager.h"
#include "client/services/popups/DialogPopupManager.h"
#include "client/ui/DialogPopupLayout.h"
#include "client/transport/request/ServerConnection.h"
#include "engine/support/Log.h"
#include "engine/support/Preferences.h"
#include "engine/testing/HeadlessWorld.h"
#include "messages/Records.h"
#include "messages/UnionCodec.h"
#include "tests/client/transport/LoopbackServer.h"
#include "tests/client/transport/Waiting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace Olvenar::ClientSDK::Testing {

namespace Models = Quillmere::Models;
using Quillmere::Networking::Testing::LoopbackServer;
using Quillmere::Networking::Testing::MessageFrame;
using Quillmere::Networking::Testing::ReceivedFrame;
using Quillmere::Networking::Testing::WaitLimit;
using Quillmere::TestSupport::LogCapture;
using Quillmere::TestSupport::WaitUntil;

inline const std::string ServerErrorTrace = "dialog dialog_popup_server_error";

inline Models::FindMatchRequest FindMatch(std::int32_t boosterId) {
    Models::FindMatchRequest request;
    request.BoosterID = boosterId;
    return request;
}

template <class T>
T WithValidity(T reply, Models::RequestValidityState validity) {
    reply.RequestValidityState = validity;
    return reply;
}

// The record a frame carries, decoded as the server would; null for nil or an undecodable body.
inline std::unique_ptr<Models::Message> Decode(const ReceivedFrame& frame) {
    return Models::DecodeUnion(frame.Body).Value;
}

inline std::string TypeOf(const ReceivedFrame& frame) {
    auto message = Decode(frame);
    return message ? message->TypeName() : "nil";
}

class RequestLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Quillmere::Engine::Preferences::Shared().DeleteAll();
        Quillmere::Engine::Preferences::Shared().SetString("Language", "English");
        Quillmere::Services::LocalizationManager::ResetForTests();
        world->PersistentRoot().CreateChild("LocalizationManager")
            ->AddComponent<Quillmere::Services::LocalizationManager>();
        dialog = Quillmere::Ui::DialogPopupLayout::Build(&world.Root());
        world.StepFrame();
        Quillmere::Log::EnableTrace(true);

        savedScreenName = ServerConnection::ActiveScreenName;
        savedConnectionLost = ServerConnection::ConnectionLostHook;
        ServerConnection::ActiveScreenName = [this] { return screen; };
        ServerConnection::ConnectionLostHook = [this] { ++connectionLostReports; };
        ServerConnection::ClearUnfinishedRequests();
    }

    void TearDown() override {
        ServerConnection::ClearUnfinishedRequests();
        ServerConnection::ActiveScreenName = savedScreenName;
        ServerConnection::ConnectionLostHook = savedConnectionLost;
        Quillmere::Log::EnableTrace(false);
    }

    // A connection to `server`, connected and drained as the owner would.
    std::unique_ptr<ServerConnection> ConnectTo(LoopbackServer& server) {
        auto connection = std::make_unique<ServerConnection>("127.0.0.1", server.Port(),
            Quillmere::Account::DialogRequestFeedback::Shared());
        auto connected = std::make_shared<bool>(false);
        connection->OnConnected.Add([connected] { *connected = true; });
        connection->Connect();
        EXPECT_TRUE(PumpUntil(*connection, [&] { return *connected; }));
        EXPECT_TRUE(server.WaitForClient(WaitLimit));
        return connection;
    }

    // Drains the connection once per pass until the condition holds or the wait limit passes.
    static bool PumpUntil(ServerConnection& connection, const std::function<bool()>& condition) {
        return WaitUntil([&] {
            connection.Update();
            return condition();
        });
    }

    // Waits (draining) for the frame at `index` and answers it with `reply` (nil when null).
    static ReceivedFrame Answer(LoopbackServer& server, ServerConnection& connection, std::size_t index,
        const Models::Message* reply) {
        EXPECT_TRUE(PumpUntil(connection, [&] { return server.FrameCount() > index; })) << "no frame " << index;
        const auto frames = server.Frames();
        if (frames.size() <= index)
            return {};
        server.Write(MessageFrame(-frames[index].Id, reply));
        return frames[index];
    }

    // On the match screen every request is preceded by a ping; this answers it so that the request follows.
    static void AnswerPing(LoopbackServer& server, ServerConnection& connection, std::size_t index) {
        Models::PingResponse pong;
        pong.HasConnection = true;
        const ReceivedFrame ping = Answer(server, connection, index, &pong);
        EXPECT_EQ(TypeOf(ping), "PingRequest");
    }

    // Lines of exactly this text written at this level.
    int LinesAt(Quillmere::Log::Level level, const std::string& text) const {
        const auto lines = log.Lines(level);
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }

    bool LoadingShown() const { return dialog->IsLoadingShown(); }
    std::size_t ServerErrorsShown() const { return static_cast<std::size_t>(log.Count(ServerErrorTrace)); }

    LogCapture log;
    Quillmere::Engine::Testing::HeadlessWorld world;
    Quillmere::Services::DialogPopupManager* dialog = nullptr;
    std::string screen = "MainMenu";
    int connectionLostReports = 0;

private:
    std::function<std::string()> savedScreenName;
    std::function<void()> savedConnectionLost;
};

} // namespace Olvenar::ClientSDK::Testing
