// The main thread's share of recording: one frame's clock readings, and the inputs a match delivers (in a
// recorded two-match session about one received frame of a few hundred bytes every twenty frames, and a
// request every forty). The writing itself runs on the recorder's own thread. Compare with one frame of the
// "Game" screen (quillmere_match_bench); the goal is under 1 % of it.

#include "client/replay/SessionRecorder.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace Quillmere;

void BM_RecordMatchFrame(benchmark::State& state) {
    Engine::World world(Engine::World::ClockMode::Virtual);
    Replay::SessionRecorder recorder(world);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quillmere-record-bench-" + std::to_string(getpid()));
    if (!recorder.Open(path.string(), {"--headless\n", 1, "0123456789abcdef", false})) {
        state.SkipWithError("cannot write the recording");
        return;
    }
    const std::vector<std::uint8_t> body(300, 0x42);
    const std::vector<std::uint8_t> request(40, 0x17);
    std::int64_t frame = 0;
    for (auto _ : state) {
        // The frame's readings as the recorder's system writes them at the start of every frame.
        recorder.Update(1.0f / 60.0f);
        if (frame % 20 == 0)
            recorder.Record({Engine::InputKind::PeerFrame, 0, 2, 0, {}, body});
        if (frame % 40 == 0)
            recorder.Record({Engine::InputKind::PeerRequest, 0, 2, 0, {}, request});
        ++frame;
    }
    recorder.Finish(0);
    std::filesystem::remove(path);
}
BENCHMARK(BM_RecordMatchFrame);

} // namespace
