// What a recorder writes of the inputs that enter outside the connection: pauses and resumes with where
// they came (between frames or within one), the device facts, and typed text that identifies the player;
// and the replay giving them back: the pause at its frame, the recorded device instead of the machine.

#include "client/replay/RecordingDeviceInfo.h"
#include "client/replay/ReplayServices.h"
#include "client/replay/SessionFile.h"
#include "client/replay/SessionRecorder.h"
#include "client/replay/SessionReplay.h"
#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/InputField.h"
#include "platform/device/FakeDeviceInfo.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace Quillmere::Replay {
namespace {

using Engine::Application;
using Engine::InputKind;
using Engine::RecordedInput;

// Runs a function at the start of one frame, as the backend's events do.
class AtFrame final : public Engine::FrameSystem {
public:
    // Only a reference to the world is kept and the test adds the hook by pointer, so the object
    // has to be removed from the world before it goes out of scope.
    AtFrame(Engine::World& world, std::int64_t frame, std::function<void()> run)
        : world(world), frame(frame), run(std::move(run)) {}
    void Update(float) override {
        if (world.FrameCount() == frame)
            run();
    }

private:
    Engine::World& world;
    std::int64_t frame;
    std::function<void()> run;
};

class RecorderFixture : public ::testing::Test {
protected:
    // Opens the recording of a session, keeping private texts or not.
    void Open(bool keepPrivate) {
        // Assigning here destroys the recorder of an earlier Open, which is why Finish must
        // already have taken it out of the world.
        recorder = std::make_unique<SessionRecorder>(world.GetWorld());
        world->AddSystem(recorder.get(), SessionRecorder::Order);
        ASSERT_TRUE(recorder->Open(path.string(), {"--headless\n", 7, "9f3e0c52a1b84d77", keepPrivate}));
    }
    std::vector<RecordedInput> Finish() {
        recorder->Finish(0);
        world->RemoveSystem(recorder.get());
        SessionFile::ReadResult read = SessionFile::ReadFile(path.string());
        EXPECT_EQ(read.Error, "");
        return std::move(read.Inputs);
    }
    static std::vector<RecordedInput> OfKind(const std::vector<RecordedInput>& inputs, InputKind kind) {
        std::vector<RecordedInput> found;
        for (const RecordedInput& input : inputs)
            if (input.Kind == kind)
                found.push_back(input);
        return found;
    }

    // Members are destroyed from the last to the first, so the recorder goes before the directory
    // and the world it works on; path is also initialised from directory and must stay below it.
    Engine::Testing::HeadlessWorld world;
    TestSupport::TemporaryDirectory directory;
    std::filesystem::path path = directory.Path() / "session.rec";
    std::unique_ptr<SessionRecorder> recorder;
};

using Entry = std::tuple<std::int64_t, std::int64_t, std::int64_t>; // frame, channel, number

// Text and bytes are dropped. For a pause the channel is 1 between frames and 0 within one, and
// the number is 1 for a pause and 0 for a resume.
std::vector<Entry> Entries(const std::vector<RecordedInput>& inputs) {
    std::vector<Entry> entries;
    for (const RecordedInput& input : inputs)
        entries.emplace_back(input.Frame, input.Channel, input.Number);
    return entries;
}

// A notice between frames carries the number of the next frame: with two frames run, both the
// pause and the resume are written as frame 3, in the order they came.
TEST_F(RecorderFixture, PausesAndResumesAreWrittenAtTheFrameThatHandlesThem) {
    Open(false);
    AtFrame inFrame(world.GetWorld(), 4, [] { Application::NotifyPause(true); });
    world->AddSystem(&inFrame, Engine::FrameOrder::Backend);
    world.StepFrames(2);
    // Between frames 2 and 3, as the session's --pause-at and a stopped window report them.
    Application::NotifyPause(true);
    Application::NotifyPause(false);
    world.StepFrames(2);
    Application::NotifyPause(false);
    world.StepFrame();
    world->RemoveSystem(&inFrame);

    EXPECT_EQ(Entries(OfKind(Finish(), InputKind::Pause)),
              (std::vector<Entry>{{3, 1, 1}, {3, 1, 0}, {4, 0, 1}, {5, 1, 0}}));
}

// Privacy is judged by the field's state when the text is typed: the last text follows
// SetPrivate(false) and stays readable in both passes. Masking turns letters into 0 and keeps
// punctuation and length, so "Mina.K" becomes "0000.0".
TEST_F(RecorderFixture, TextTypedIntoAPrivateFieldIsLeftOutUnlessPrivateTextsAreKept) {
    Engine::Node* node = world.Root().CreateChild("Address");
    auto* field = node->AddComponent<Engine::InputField>();
    world.StepFrame();
    for (const bool keepPrivate : {false, true}) {
        SCOPED_TRACE(keepPrivate);
        Open(keepPrivate);
        field->SetPrivate(true);
        field->Focus();
        Engine::Input::TypeText("Mina.K");
        Engine::Input::TypeText("@mail.ir");
        field->SetPrivate(false);
        Engine::Input::TypeText("Mina");
        world.StepFrame();
        std::vector<std::string> typed;
        for (const RecordedInput& input : OfKind(Finish(), InputKind::Event))
            typed.push_back(input.Text);
        if (keepPrivate)
            EXPECT_EQ(typed, (std::vector<std::string>{"Mina.K", "@mail.ir", "Mina"}));
        else
            EXPECT_EQ(typed, (std::vector<std::string>{"0000.0", "@0000.00", "Mina"}));
        field->Unfocus();
    }
}

TEST_F(RecorderFixture, TextsLearnedAsTheSessionRunsAreLeftOutWhenLongEnough) {
    Open(false);
    // The request is recorded before its text is learned and must still come out masked, so the
    // recorder cannot settle the masking when Record is called. The event after the step checks
    // that the text stays known in later frames.
    recorder->Record({InputKind::PeerRequest, 0, 1, 0, {}, {'m', 'i', 'n', 'a', '@', 'm', 'a', 'i', 'l', '.', 'i', 'r'}});
    recorder->KeepOut("mina@mail.ir");
    // Too short to tell from the bytes of anything else; but a short address is still an address.
    recorder->KeepOut("mail");
    recorder->KeepOut("m@x.ir");
    world.StepFrame();
    recorder->Record({InputKind::Event, 0, 0, 4, "mina@mail.ir or mail or m@x.ir", {}});
    const std::vector<RecordedInput> inputs = Finish();
    const std::vector<RecordedInput> requests = OfKind(inputs, InputKind::PeerRequest);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(std::string(requests[0].Bytes.begin(), requests[0].Bytes.end()), "0000@0000.00");
    ASSERT_EQ(OfKind(inputs, InputKind::Event).size(), 1u);
    EXPECT_EQ(OfKind(inputs, InputKind::Event)[0].Text, "0000@0000.00 or mail or 0@0.00");
    // The device identifier given at the start is left out the same way.
    EXPECT_EQ(OfKind(inputs, InputKind::Device)[0].Text, "0000000000000000");
}

struct DeviceCase {
    bool KeepPrivate;
    std::string Name; // the device's name as the replay gives it
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class DeviceFactsTest : public RecorderFixture, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DeviceFactsTest, TheReplayGivesTheRecordedDeviceNotTheMachine) {
    auto recorded = std::make_unique<Platform::FakeDeviceInfo>();
    recorded->Name = "mina-laptop";
    recorded->Model = "Framework Laptop 13";
    recorded->System = "Debian GNU/Linux 12 (bookworm)";
    recorded->Version = "0.9.1";
    // 12600 seconds are 3 hours 30 minutes, which the replayed zone must give as "03:30:00".
    recorded->TimeZone = {"Asia/Tehran", "+0330", "+0330", "(UTC+03:30) Asia/Tehran", std::chrono::seconds(12600)};
    // Kept because ownership moves into the recording device below; the pointer is good only while
    // that device lives, and lets the test change the machine under it.
    Platform::FakeDeviceInfo* machine = recorded.get();
    Open(GetParam().KeepPrivate);
    RecordingDeviceInfo device(std::move(recorded));
    device.RecordFacts(*recorder);
    // The reachability is read as the session asks, and may change between questions.
    const bool first = device.IsNetworkReachable();
    machine->Reachable = false;
    world.StepFrame();
    const bool second = device.IsNetworkReachable();
    // Read once at the start: a change on the machine afterwards is not seen.
    machine->Model = "changed";
    EXPECT_EQ(device.DeviceModel(), "Framework Laptop 13");
    const std::vector<RecordedInput> inputs = Finish();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);

    // This fake gets only an identifier, so the facts matched below have to come from the recorded
    // inputs. The identifier is the exception: the replay takes it from the machine it runs on.
    auto replayMachine = std::make_unique<Platform::FakeDeviceInfo>();
    replayMachine->Identifier = "replay-device";
    ReplayDeviceInfo replayed(inputs, std::move(replayMachine));
    EXPECT_EQ(replayed.DeviceName(), GetParam().Name);
    EXPECT_EQ(replayed.DeviceModel(), "Framework Laptop 13");
    EXPECT_EQ(replayed.OperatingSystem(), "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(replayed.ApplicationVersion(), "0.9.1");
    const Platform::TimeZoneFacts zone = replayed.LocalTimeZone();
    EXPECT_EQ(zone.Id, "Asia/Tehran");
    EXPECT_EQ(zone.StandardName, "+0330");
    EXPECT_EQ(zone.DaylightName, "+0330");
    EXPECT_EQ(zone.DisplayName, "(UTC+03:30) Asia/Tehran");
    EXPECT_EQ(zone.BaseUtcOffsetText(), "03:30:00");
    EXPECT_EQ(replayed.UniqueIdentifier(), "replay-device");
    EXPECT_TRUE(replayed.IsNetworkReachable());
    EXPECT_FALSE(replayed.IsNetworkReachable());
    // The recorded readings are true, then false. A fake answers true unless told otherwise, as
    // the first reading showed, so this third false cannot come from replayMachine.
    EXPECT_FALSE(replayed.IsNetworkReachable()) << "past the recorded readings the last one holds";
}

INSTANTIATE_TEST_SUITE_P(Privacy, DeviceFactsTest,
    ::testing::Values(DeviceCase{false, "0000-000000"}, DeviceCase{true, "mina-laptop"}),
    [](const ::testing::TestParamInfo<DeviceCase>& param) {
        return param.param.KeepPrivate ? std::string("kept") : std::string("left_out");
    });

// A recording in which the session went to the background between frames 2 and 3 (its world stopped
// there, as a match stops it) and again within frame 4, back before frame 5.
std::vector<RecordedInput> PausedSession(bool resumed) {
    // A frame's channel is the milliseconds the date moves (the full date at frame 0) and its
    // number the nanoseconds the frame spans. After the pause the two part: at frame 3 the date
    // moves 3016 ms but the frame only 333 ms.
    std::vector<RecordedInput> inputs{
        {InputKind::Frame, 0, 1'767'400'000'000, 0, {}, {}},
        {InputKind::Frame, 1, 16, 16'666'667, {}, {}},
        {InputKind::Frame, 2, 16, 16'666'667, {}, {}},
        {InputKind::Pause, 3, 1, 1, {}, {}},
    };
    // Without the resume the session is still paused when frame 3 is due, so that frame cannot
    // run.
    if (resumed)
        inputs.push_back({InputKind::Pause, 3, 1, 0, {}, {}});
    const std::vector<RecordedInput> rest{
        {InputKind::Frame, 3, 3016, 333'000'000, {}, {}},
        {InputKind::Frame, 4, 16, 16'666'667, {}, {}},
        {InputKind::Pause, 4, 0, 1, {}, {}},
        {InputKind::Pause, 5, 1, 0, {}, {}},
        {InputKind::Frame, 5, 2000, 333'000'000, {}, {}},
        {InputKind::End, 5, 0, 0, {}, {}},
    };
    inputs.insert(inputs.end(), rest.begin(), rest.end());
    return inputs;
}

struct Heard {
    // The world's count when the notice is heard. Between frames that is the last frame run, one
    // less than the recorded number: a pause recorded for frame 3 is heard at 2.
    std::int64_t Frame;
    bool InFrame;
    bool Paused;
    bool operator==(const Heard&) const = default;
};

TEST(SessionReplayPauses, EachPauseAndResumeIsReplayedWhereItCame) {
    Engine::Testing::HeadlessWorld world;
    Application::SetRunInBackground(false);
    SessionReplay replay(PausedSession(true));
    replay.Attach(world.GetWorld());
    world->AddSystem(&replay, SessionReplay::Order);
    std::vector<Heard> heard;
    // The callback writes to a local through a reference and OnPause outlives the test, so it is
    // unsubscribed below once the loop ends.
    const int subscription = Application::OnPause().Subscribe([&](bool paused) {
        heard.push_back({world->FrameCount(), world->InFrame(), paused});
    });
    std::int64_t deltaNs = 0;
    int ran = 0;
    // NextFrame gives the span of the next frame. The pause and resume before frame 3 have to
    // arrive before its step, or the world would refuse it.
    while (replay.NextFrame(deltaNs)) {
        if (!world->StepNanoseconds(deltaNs)) {
            replay.FrameRefused();
            break;
        }
        ++ran;
    }
    Application::OnPause().Unsubscribe(subscription);
    const int status = replay.Finish(Application::ExitCode(), Application::QuitRequested());
    world->RemoveSystem(&replay);

    EXPECT_EQ(status, 0);
    // Frames 1 to 5; the entry for frame 0 gives the start date and is not stepped.
    EXPECT_EQ(ran, 5);
    EXPECT_EQ(heard, (std::vector<Heard>{{2, false, true}, {2, false, false}, {4, true, true}, {4, false, false}}));
}

TEST(SessionReplayPauses, AFrameTheReplayCannotRunStopsIt) {
    Engine::Testing::HeadlessWorld world;
    TestSupport::LogCapture log;
    Application::SetRunInBackground(false);
    SessionReplay replay(PausedSession(false));
    replay.Attach(world.GetWorld());
    world->AddSystem(&replay, SessionReplay::Order);
    std::int64_t deltaNs = 0;
    // There is no break here: after FrameRefused, NextFrame has to return false for the loop to
    // end. A step refused because the application is quitting is not reported as a refused frame.
    while (replay.NextFrame(deltaNs))
        if (!world->StepNanoseconds(deltaNs) && !Application::QuitRequested())
            replay.FrameRefused();
    const int status = replay.Finish(Application::ExitCode(), Application::QuitRequested());
    world->RemoveSystem(&replay);

    EXPECT_EQ(status, 4);
    // Frame 3 is the one refused, and the message names the last frame that ran.
    EXPECT_TRUE(log.Mentions("Replay stopped at frame 2"));
    EXPECT_TRUE(log.Mentions("stands paused"));
}

} // namespace
} // namespace Quillmere::Replay
