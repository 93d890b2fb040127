#include "client/replay/SessionRecorder.h"

#include "client/replay/RecordingPinger.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace Quillmere::Replay {
namespace {

std::int64_t Milliseconds(const Engine::DateTime& time) {
    return time.ToTimePoint().time_since_epoch().count();
}

std::int64_t SystemMilliseconds() {
#ifdef CLOCK_REALTIME_COARSE
    // Read every frame, so the cheap reading of the last tick (a few milliseconds old at most, finer than
    // the seconds a date-time is shown in) rather than the precise one, which costs as much as the rest of
    // a frame's recording.
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0)
        return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
#endif
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The local zone's offset is looked up (localtime_r, the costly part of a reading) once a second of
// frames, not every frame.
constexpr std::int64_t OffsetLookupEveryMs = 1000;

} // namespace

SessionRecorder::~SessionRecorder() {
    if (Engine::InputRecorder::Active() == this)
        Engine::InputRecorder::Use(nullptr);
}

bool SessionRecorder::Open(const std::string& path, const Start& start) {
    if (!writer.Open(path))
        return false;
    keepPrivate = start.KeepPrivate;
    open = true;
    KeepOut(start.DeviceIdentifier);
    Engine::InputRecorder::Use(this);
    ReadNow();
    world.GetClock().SetNowSource(
        [this] { return Engine::DateTime::FromTimePoint(Engine::LocalTimePoint(Engine::Duration(frozenNowMs))); });
    lastUnscaledNs = world.GetClock().UnscaledNanoseconds();
    // The start belongs to frame 0, before the first frame runs; the Frame entry gives Now() until then.
    writer.Append({Engine::InputKind::CommandLine, 0, 0, 0, start.CommandLine, {}});
    writer.Append({Engine::InputKind::Seed, 0, 0, static_cast<std::int64_t>(start.Seed), {}, {}});
    writer.Append({Engine::InputKind::Device, 0, 0, 0, start.DeviceIdentifier, {}});
    lastNowMs = frozenNowMs;
    writer.Append({Engine::InputKind::Frame, 0, lastNowMs, 0, {}, {}});
    return true;
}

void SessionRecorder::Finish(int exitStatus) {
    if (!open)
        return;
    // After the last frame, like every input that comes between frames.
    Record({Engine::InputKind::End, 0, 0, exitStatus, {}, {}});
    open = false;
    if (Engine::InputRecorder::Active() == this)
        Engine::InputRecorder::Use(nullptr);
    writer.Close();
}

void SessionRecorder::Record(const Engine::RecordedInput& input) {
    if (!open)
        return;
    // Between frames an input belongs to the frame that handles it: the next one.
    writer.Append(input, world.InFrame() ? world.FrameCount() : world.FrameCount() + 1);
}

void SessionRecorder::RecordTypedPrivately(const Engine::RecordedInput& input) {
    if (keepPrivate) {
        Record(input);
        return;
    }
    Engine::RecordedInput standIn = input;
    standIn.Text = StandInFor(input.Text);
    Record(standIn);
}

void SessionRecorder::KeepOut(const std::string& text) {
    const bool address = text.size() >= 3 && text.find('@') != std::string::npos;
    if (!open || keepPrivate || (text.size() < ShortestReplaced && !address) ||
        std::find(keptOut.begin(), keptOut.end(), text) != keptOut.end())
        return;
    keptOut.push_back(text);
    writer.AddPrivateText({text, StandInFor(text)});
}

void SessionRecorder::ReadNow() {
    const std::int64_t system = SystemMilliseconds();
    if (!offsetRead || system - offsetReadAt >= OffsetLookupEveryMs || system < offsetReadAt) {
        localOffsetMs = Milliseconds(Engine::Clock::SystemNow()) - system;
        offsetReadAt = system;
        offsetRead = true;
    }
    frozenNowMs = system + localOffsetMs;
}

void SessionRecorder::Update(float) {
    if (!open)
        return;
    ReadNow();
    const std::int64_t unscaled = world.GetClock().UnscaledNanoseconds();
    // Now() is written as its step from the previous frame's, a byte or two instead of eleven.
    writer.Append({Engine::InputKind::Frame, 0, frozenNowMs - lastNowMs, unscaled - lastUnscaledNs, {}, {}},
                  world.FrameCount());
    lastNowMs = frozenNowMs;
    lastUnscaledNs = unscaled;
    if (pings)
        pings->Poll();
    writer.HandOver();
}

} // namespace Quillmere::Replay
