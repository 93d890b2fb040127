#include "client/replay/SessionRecorder.h"

#include "client/replay/RecordingPinger.h"
#include "engine/scene/World.h"

#include <chrono>

namespace Quillmere::Replay {
namespace {

std::int64_t Milliseconds(const Engine::DateTime& time) {
    return time.ToTimePoint().time_since_epoch().count();
}

std::int64_t SystemMilliseconds() {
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

std::string SessionRecorder::StandInFor(const std::string& text) {
    // Letters and digits become '0', the rest stays, so the stand-in keeps the shape a server checks.
    std::string standIn = text;
    for (char& c : standIn)
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            c = '0';
    return standIn;
}

bool SessionRecorder::Open(const std::string& path, const Start& start) {
    if (!writer.Open(path))
        return false;
    // A short identifier could stand for bytes of anything else; only one that long enough is replaced.
    constexpr std::size_t ShortestReplaced = 8;
    std::string device = start.DeviceIdentifier;
    if (!start.KeepPrivate && device.size() >= ShortestReplaced) {
        writer.SetPrivateTexts({{device, StandInFor(device)}});
        device = StandInFor(device);
    }
    open = true;
    Engine::InputRecorder::Use(this);
    ReadNow();
    world.GetClock().SetNowSource(
        [this] { return Engine::DateTime::FromTimePoint(Engine::LocalTimePoint(Engine::Duration(frozenNowMs))); });
    lastUnscaledNs = world.GetClock().UnscaledNanoseconds();
    // The start belongs to frame 0, before the first frame runs; the Frame entry gives Now() until then.
    writer.Append({Engine::InputKind::CommandLine, 0, 0, 0, start.CommandLine, {}});
    writer.Append({Engine::InputKind::Seed, 0, 0, static_cast<std::int64_t>(start.Seed), {}, {}});
    writer.Append({Engine::InputKind::Device, 0, 0, 0, device, {}});
    lastNowMs = frozenNowMs;
    writer.Append({Engine::InputKind::Frame, 0, lastNowMs, 0, {}, {}});
    return true;
}

void SessionRecorder::Finish(int exitStatus) {
    if (!open)
        return;
    writer.Append({Engine::InputKind::End, world.FrameCount(), 0, exitStatus, {}, {}});
    open = false;
    if (Engine::InputRecorder::Active() == this)
        Engine::InputRecorder::Use(nullptr);
    writer.Close();
}

void SessionRecorder::Record(Engine::RecordedInput input) {
    if (!open)
        return;
    // Between frames an input belongs to the frame that handles it: the next one.
    input.Frame = world.InFrame() ? world.FrameCount() : world.FrameCount() + 1;
    writer.Append(std::move(input));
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
    Record({Engine::InputKind::Frame, 0, frozenNowMs - lastNowMs, unscaled - lastUnscaledNs, {}, {}});
    lastNowMs = frozenNowMs;
    lastUnscaledNs = unscaled;
    if (pings)
        pings->Poll();
}

} // namespace Quillmere::Replay
