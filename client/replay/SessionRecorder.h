#pragma once
// Records a running session: the command line, the random seed and the device identifier once, then at
// every frame the clock's readings and every input that entered. The clock's Now() holds still within a
// frame (read once at its start), so that a replay can give every frame the same date-time. What a frame
// recorded reaches the writing thread at the start of the next one.

#include "client/replay/RecordingFileWriter.h"
#include "engine/scene/FrameSystem.h"
#include "engine/support/InputRecorder.h"
#include "engine/time/Clock.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quillmere::Engine {
class World;
}

namespace Quillmere::Replay {

class RecordingPinger;

class SessionRecorder final : public Engine::InputRecorder, public Engine::FrameSystem {
public:
    // First of the frame, before the backend's events: the frame's readings precede its inputs.
    static constexpr int Order = Engine::FrameOrder::Backend - 1;

    explicit SessionRecorder(Engine::World& world) : world(world) {}
    ~SessionRecorder() override;

    struct Start {
        std::string CommandLine;
        std::uint64_t Seed = 0;
        std::string DeviceIdentifier;
        // Without it the device identifier, and every text handed to KeepOut, is replaced everywhere by a
        // stand-in of its length.
        bool KeepPrivate = false;
    };
    // Creates the file and writes the session's start; false when the file cannot be written. Makes
    // this the active recorder and takes over the world clock's Now().
    bool Open(const std::string& path, const Start& start);
    void WatchPings(RecordingPinger* pinger) { pings = pinger; }
    // Writes the End entry with the exit status and closes the file.
    void Finish(int exitStatus);

    void Record(const Engine::RecordedInput& input) override;
    void RecordTypedPrivately(const Engine::RecordedInput& input) override;
    // A text shorter than ShortestReplaced is kept, its bytes could stand for anything else in the file;
    // but not an e-mail address, whose '@' makes it unlike the rest and whose typed letters are left out
    // whatever its length.
    void KeepOut(const std::string& text) override;
    void Update(float dt) override;

    std::uint64_t BytesWritten() const { return writer.BytesWritten(); }

    static constexpr std::size_t ShortestReplaced = 8;

private:
    // Reads the wall clock into frozenNowMs.
    void ReadNow();

    Engine::World& world;
    RecordingFileWriter writer;
    RecordingPinger* pings = nullptr;
    std::int64_t frozenNowMs = 0; // local date-time in milliseconds since the epoch's day
    std::int64_t localOffsetMs = 0;
    std::int64_t offsetReadAt = 0;
    bool offsetRead = false;
    std::int64_t lastUnscaledNs = 0;
    std::int64_t lastNowMs = 0;
    bool open = false;
    bool keepPrivate = false;
    std::vector<std::string> keptOut;
};

} // namespace Quillmere::Replay
