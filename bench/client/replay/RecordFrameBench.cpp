// The main thread's share of recording: one frame's clock readings, and the inputs a match delivers (in a
// recorded two-match session about one received frame of a few hundred bytes every twenty frames, and a
// request every forty). The writing itself runs on the recorder's own thread. Compare with one frame of the
// "Game" screen (quillmere_match_bench); the goal is under 1 % of it.
//
// The loop runs frames a few hundred thousand times faster than a session does, so the writing thread,
// which in a session sleeps most of the time, would fall ever further behind, and the main thread would be
// paying for fresh memory to hold the backlog. Every CatchUpEvery frames the clock stops while the thread
// catches up, as it always has in a session.

#include "client/replay/SessionRecorder.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

using namespace Quillmere;

void BM_RecordMatchFrame(benchmark::State& state) {
    Engine::World world(Engine::World::ClockMode::Virtual);
    Replay::SessionRecorder recorder(world);
    // Frames at this pace would write hundreds of megabytes a run; the bytes go nowhere instead, the
    // writing thread's work is the same.
    if (!recorder.Open("/dev/null", {"--headless\n", 1, "0123456789abcdef", false})) {
        state.SkipWithError("cannot write the recording");
        return;
    }
    const std::vector<std::uint8_t> body(300, 0x42);
    const std::vector<std::uint8_t> request(40, 0x17);
    constexpr std::int64_t CatchUpEvery = 1 << 20;
    std::int64_t frame = 0;
    for (auto _ : state) {
        if (frame % CatchUpEvery == CatchUpEvery - 1) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(3 * Replay::RecordingFileWriter::WriteEveryMs));
            state.ResumeTiming();
        }
        // The frame's readings as the recorder's system writes them at the start of every frame.
        recorder.Update(1.0f / 60.0f);
        if (frame % 20 == 0)
            recorder.Record({Engine::InputKind::PeerFrame, 0, 2, 0, {}, body});
        if (frame % 40 == 0)
            recorder.Record({Engine::InputKind::PeerRequest, 0, 2, 0, {}, request});
        ++frame;
    }
    recorder.Finish(0);
}
BENCHMARK(BM_RecordMatchFrame);

} // namespace
