// Our codec against msgpack-cxx, a validate-and-skip walk and memcpy, on the same bytes. The machine's speed
// drifts within seconds, so one benchmark per message runs short bursts of every operation in turn inside each
// iteration and reports the ratios of their accumulated times.
#include "bench/messages/MsgpackCxxCodec.h"
#include "bench/messages/SampleMessages.h"
#include "messages/MsgPackReader.h"
#include "messages/UnionCodec.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

// Counts heap allocations, so that the benchmark can report those made while encoding.
#include "bench/messages/CountingAllocator.h"

namespace {

using namespace Quillmere::Models;
using Clock = std::chrono::steady_clock;

enum Operation { OurEncode, CxxEncode, OurDecode, CxxDecode, SkipWalk, Memcpy, OperationCount };
constexpr const char* OperationNames[] = {"our_encode", "cxx_encode", "our_decode", "cxx_decode", "skip", "memcpy"};

template <class T>
void Alternating(benchmark::State& state, const T& message, int burst)
{
    const std::int32_t key = *UnionKeyOf(message);
    const std::vector<std::uint8_t> bytes = EncodeUnion(&message);
    std::vector<std::uint8_t> out;
    out.reserve(bytes.size() * 2);
    msgpack::sbuffer buffer(bytes.size() * 2);
    std::vector<std::uint8_t> copy(bytes.size());

    auto run = [&](Operation operation) {
        switch (operation) {
        case OurEncode:
            out.clear();
            EncodeUnion(&message, out);
            benchmark::DoNotOptimize(out.data());
            break;
        case CxxEncode: {
            buffer.clear();
            msgpack::packer<msgpack::sbuffer> packer(buffer);
            MsgpackCxx::PackUnion(packer, key, message);
            benchmark::DoNotOptimize(buffer.data());
            break;
        }
        case OurDecode: {
            DecodeResult result = DecodeUnion(bytes);
            benchmark::DoNotOptimize(result.Value.get());
            break;
        }
        case CxxDecode: {
            T record;
            MsgpackCxx::UnpackUnion(bytes.data(), bytes.size(), record);
            benchmark::DoNotOptimize(&record);
            break;
        }
        case SkipWalk: {
            MsgPackReader reader(bytes);
            const bool ok = reader.Skip();
            benchmark::DoNotOptimize(ok);
            break;
        }
        case Memcpy:
            std::memcpy(copy.data(), bytes.data(), bytes.size());
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
            break;
        case OperationCount: break;
        }
    };

    // The encodings must be the same bytes, or the comparison would be meaningless.
    run(OurEncode);
    run(CxxEncode);
    if (out != bytes || buffer.size() != bytes.size() || std::memcmp(buffer.data(), bytes.data(), bytes.size()) != 0) {
        state.SkipWithError("msgpack-cxx wrote other bytes");
        return;
    }

    const long allocationsBefore = Quillmere::Testing::HeapAllocations();
    run(OurEncode);
    const long encodeAllocations = Quillmere::Testing::HeapAllocations() - allocationsBefore;

    std::array<double, OperationCount> seconds{};
    std::int64_t rounds = 0;
    for (auto _ : state) {
        for (int operation = 0; operation < OperationCount; ++operation) {
            const auto start = Clock::now();
            for (int i = 0; i < burst; ++i) {
                run(static_cast<Operation>(operation));
            }
            seconds[operation] += std::chrono::duration<double>(Clock::now() - start).count();
        }
        rounds += burst;
    }
    for (int operation = 0; operation < OperationCount; ++operation) {
        state.counters[std::string(OperationNames[operation]) + "_ns"] = seconds[operation] * 1e9 / double(rounds);
    }
    state.counters["bytes"] = double(bytes.size());
    state.counters["decode_speedup_vs_cxx"] = seconds[CxxDecode] / seconds[OurDecode];
    state.counters["decode_vs_skip"] = seconds[OurDecode] / seconds[SkipWalk];
    state.counters["encode_speedup_vs_cxx"] = seconds[CxxEncode] / seconds[OurEncode];
    state.counters["encode_vs_memcpy"] = seconds[OurEncode] / seconds[Memcpy];
    state.counters["encode_heap_allocations"] = double(encodeAllocations);
}

void PlayerDataResponse(benchmark::State& state) { Alternating(state, Samples::PlayerDataResponse(), 4); }
void MatchStart(benchmark::State& state) { Alternating(state, Samples::MatchStart(), 16); }
void StatusUpdate(benchmark::State& state) { Alternating(state, Samples::StatusUpdate(), 64); }

BENCHMARK(PlayerDataResponse)->Name("Alternating/GetPlayerDataResponse")->MinTime(2.0);
BENCHMARK(MatchStart)->Name("Alternating/MatchStartEvent")->MinTime(2.0);
BENCHMARK(StatusUpdate)->Name("Alternating/PlayerStatusUpdatedEvent")->MinTime(2.0);

} // namespace
