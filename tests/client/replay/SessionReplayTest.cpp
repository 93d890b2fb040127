// A replay delivers the recorded notices and frames to the connection at their frames, gives every frame
// its recorded date-time, and stops at the first request that differs from the recording's.

#include "client/replay/SessionReplay.h"
#include "client/transport/ServerProxy.h"
#include "engine/testing/HeadlessWorld.h"
#include "messages/ConnectionMessages.h"
#include "messages/Frame.h"
#include "messages/UnionCodec.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace Quillmere::Replay {
namespace {

using Engine::InputKind;
using Engine::RecordedInput;

class TestProxy : public Networking::ServerProxy {
public:
    using ServerProxy::ServerProxy;

    // The reply type follows from the request's, so a caller can pass a generic lambda and name
    // only the request.
    template <class TArgs>
    void Ask(const TArgs& args, Networking::SuccessCallback<Models::ReplyOf<TArgs>> onSucceeded) {
        Request(args, std::move(onSucceeded), nullptr);
    }
};

// Connections are numbered for the whole process; the next one's number is found by making one.
int NextChannel() {
    int seen = 0;
    Networking::ServerProxy::PeerFactory = [&seen](int channel) -> std::unique_ptr<Networking::IPeer> {
        seen = channel;
        return std::make_unique<ReplayPeer>(channel, [](int, std::span<const std::uint8_t>) {});
    };
    { TestProxy probe("127.0.0.1", 1); }
    // The factory is shared by all proxies and captures the local seen by reference, so it must be
    // cleared before returning. The number returned holds only while no other proxy is made before
    // the one under test.
    Networking::ServerProxy::PeerFactory = nullptr;
    return seen + 1;
}

std::vector<std::uint8_t> Framed(std::int32_t id, const Models::Message& message) {
    std::vector<std::uint8_t> frame;
    Models::AppendFrame(frame, id, &message);
    return frame;
}

// A session that connects at frame 1, sends one ping at frame 2 and has its answer at frame 3.
std::vector<RecordedInput> PingSession(int channel) {
    Models::PingResponse pong;
    pong.HasConnection = true;
    // The answer is stored as the encoded union alone, while the request goes through Framed and
    // carries its id.
    const std::vector<std::uint8_t> reply = Models::EncodeUnion(&pong);
    // The request stands before the entry of frame 2 because the test sends it after frame 1 has
    // been stepped, between the two.
    return {
        {InputKind::Frame, 0, 1'767'400'000'000, 0, {}, {}},
        {InputKind::Frame, 1, 16, 16'666'667, {}, {}},
        {InputKind::PeerNotice, 1, channel, 1, {}, {}},
        {InputKind::PeerRequest, 2, channel, 0, {}, Framed(1, Models::PingRequest{})},
        {InputKind::Frame, 2, 1000, 16'666'666, {}, {}},
        {InputKind::Frame, 3, 16, 16'666'667, {}, {}},
        {InputKind::PeerFrame, 3, channel, -1, {}, reply},
        {InputKind::End, 3, 0, 0, {}, {}},
    };
}

struct Case {
    const char* Name;
    std::function<void(TestProxy&, bool& answered)> Send; // run once, after the connection is up
    // The exit status expected from Finish: 0 when the replay matches, 4 when it departs from the
    // recording.
    int Status;
    std::vector<std::string> Told; // fragments of the error line
};

class SessionReplayTest : public ::testing::TestWithParam<Case> {};

TEST_P(SessionReplayTest, ComparesEveryRequestWithTheRecording) {
    Engine::Testing::HeadlessWorld world;
    TestSupport::LogCapture log;
    // Found just before the proxy is made, since the recorded inputs name this number and would
    // miss a proxy with another one.
    const int channel = NextChannel();
    SessionReplay replay(PingSession(channel));
    // Attached before the proxy is constructed, because a proxy asks for its peer as early as
    // that, as NextChannel relies on.
    replay.Attach(world.GetWorld());
    world->AddSystem(&replay, SessionReplay::Order);
    TestProxy proxy("127.0.0.1", 1);
    proxy.Connect();

    bool sent = false, answered = false;
    std::vector<std::string> dates;
    std::int64_t deltaNs = 0;
    while (replay.NextFrame(deltaNs)) {
        if (!world->StepNanoseconds(deltaNs))
            break;
        dates.push_back(Engine::Clock::LocalNow().ToString());
        // Runs after the step, so the notice delivered in frame 1 can bring the connection up in
        // the same pass; sent then keeps later passes from sending again.
        proxy.Update();
        if (proxy.IsConnected && !sent) {
            sent = true;
            GetParam().Send(proxy, answered);
        }
    }
    // Finish also catches what no single frame can show: with no request sent, the recorded ping
    // is still outstanding at the end.
    const int status = replay.Finish(Engine::Application::ExitCode(), Engine::Application::QuitRequested());
    world->RemoveSystem(&replay);

    EXPECT_EQ(status, GetParam().Status);
    if (GetParam().Status == 0) {
        EXPECT_TRUE(answered);
        EXPECT_FALSE(replay.Mismatched());
        // 1 767 400 000 000 ms is 2026-01-03 00:26:40; the frames step it by 16 ms, a second and 16 ms.
        EXPECT_EQ(dates, (std::vector<std::string>{
                             "2026-01-03 00:26:40", "2026-01-03 00:26:41", "2026-01-03 00:26:41"}));
    }
    for (const std::string& fragment : GetParam().Told)
        EXPECT_TRUE(log.Mentions(fragment)) << fragment;
}

INSTANTIATE_TEST_SUITE_P(Requests, SessionReplayTest,
    ::testing::Values(
        Case{"the recorded request",
            [](TestProxy& proxy, bool& answered) {
                // Only an answer with HasConnection set, as PingSession stores it, sets the flag.
                proxy.Ask(Models::PingRequest{}, [&answered](std::shared_ptr<Models::PingResponse> pong) {
                    answered = pong && pong->HasConnection;
                });
            },
            0, {}},
        Case{"another request",
            [](TestProxy& proxy, bool&) { proxy.Ask(Models::GetPlayerDataRequest{}, [](auto) {}); }, 4,
            {"Replay stopped at frame 1", "recorded: connection", "PingRequest", "replayed: connection",
             "GetPlayerDataRequest"}},
        Case{"no request", [](TestProxy&, bool&) {}, 4, {"the recording sent 1 more requests", "PingRequest"}},
        Case{"one request too many",
            [](TestProxy& proxy, bool&) {
                // The recording holds a single request with id 1, so the first ping matches and
                // the second, request 2, has nothing to be compared with.
                proxy.Ask(Models::PingRequest{}, [](auto) {});
                proxy.Ask(Models::PingRequest{}, [](auto) {});
            },
            4, {"the client sent a request the recording did not send", "replayed: request 2 PingRequest"}}),
    [](const ::testing::TestParamInfo<Case>& param) {
        std::string name = param.param.Name;
        // GoogleTest allows only letters, digits and underscores in test names: "no request"
        // becomes "no_request".
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

} // namespace
} // namespace Quillmere::Replay
