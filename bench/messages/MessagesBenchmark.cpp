// Our codec against msgpack-cxx, a validate-and-skip walk and memcpy, on the same bytes. msgpack-cxx reads in
// three ways: the object tree with a fresh zone per call (its plain API), the object tree with a kept zone and
// strings referenced in the input, and its visitor interface filling the records straight from the bytes. The
// goals are set against the faster of the two tree reads on each message. The visitor is timed and checked but
// not counted: it is this benchmark's own adapter, whose search for a key's member costs more than msgpack-cxx's
// parse, so it measures the adapter rather than msgpack-cxx. The machine's speed drifts within seconds,
// so one benchmark per message runs short bursts of every operation in turn inside each iteration and reports
// the ratios of each operation's fastest burst.
#include "bench/messages/MsgpackCxxCodec.h"
#include "bench/messages/MsgpackCxxVisitor.h"
#include "bench/messages/SampleMessages.h"
#include "messages/MsgPackReader.h"
#include "messages/RecordCodec.h"
#include "messages/UnionCodec.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

// Count heap allocations: operator new (for encoding) and every malloc-family call (for decoding, where
// msgpack-cxx's zone takes its chunks from malloc directly).
#include "bench/messages/CountingAllocator.h"
#include "bench/messages/MallocCounter.h"

namespace {

using namespace Quillmere::Models;
using Clock = std::chrono::steady_clock;

enum Operation {
    OurEncode,
    CxxEncode,
    OurDecode,
    CxxDecode,
    CxxDecodeKeptZone,
    CxxVisit,
    SkipWalk,
    Memcpy,
    OperationCount
};
constexpr const char* OperationNames[] = {"our_encode", "cxx_encode", "our_decode", "cxx_decode",
                                          "cxx_zone_decode", "cxx_visit_decode", "skip", "memcpy"};
// The msgpack-cxx reads the decode goals are set against (the visitor is left out, see above).
constexpr Operation CxxDecodes[] = {CxxDecode, CxxDecodeKeptZone};

// The record encoded again with our encoder, to check that a decoder filled every member as ours does.
template <class T>
std::vector<std::uint8_t> Reencoded(const T& record)
{
    return EncodeUnion(&record);
}

template <class T>
void Alternating(benchmark::State& state, const T& message, int burst)
{
    const std::int32_t key = *UnionKeyOf(message);
    const std::vector<std::uint8_t> bytes = EncodeUnion(&message);
    std::vector<std::uint8_t> out;
    out.reserve(bytes.size() * 2);
    msgpack::sbuffer buffer(bytes.size() * 2);
    msgpack::zone zone;
    MsgpackCxx::RecordVisitor visitor;
    std::vector<std::uint8_t> copy(bytes.size());
    bool decodedAll = true;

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
        case CxxDecodeKeptZone: {
            T record;
            MsgpackCxx::UnpackUnionReusingZone(zone, bytes.data(), bytes.size(), record);
            benchmark::DoNotOptimize(&record);
            break;
        }
        case CxxVisit: {
            T record;
            decodedAll &= MsgpackCxx::VisitUnion(visitor, bytes.data(), bytes.size(), key, record);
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

    // The encodings must be the same bytes, and every decoder must read back the same record, or the
    // comparison would be meaningless.
    run(OurEncode);
    run(CxxEncode);
    if (out != bytes || buffer.size() != bytes.size() || std::memcmp(buffer.data(), bytes.data(), bytes.size()) != 0) {
        state.SkipWithError("msgpack-cxx wrote other bytes");
        return;
    }
    {
        T fromTree;
        T fromKeptZone;
        T fromVisitor;
        MsgpackCxx::UnpackUnion(bytes.data(), bytes.size(), fromTree);
        MsgpackCxx::UnpackUnionReusingZone(zone, bytes.data(), bytes.size(), fromKeptZone);
        const bool visited = MsgpackCxx::VisitUnion(visitor, bytes.data(), bytes.size(), key, fromVisitor);
        const DecodeResult ours = DecodeUnion(bytes);
        if (!ours || !visited || Reencoded(fromTree) != bytes || Reencoded(fromKeptZone) != bytes ||
            Reencoded(fromVisitor) != bytes || EncodeUnion(ours.Value.get()) != bytes) {
            state.SkipWithError("a decoder read back another record");
            return;
        }
    }

    const long allocationsBefore = Quillmere::Testing::HeapAllocations();
    run(OurEncode);
    const long encodeAllocations = Quillmere::Testing::HeapAllocations() - allocationsBefore;
    // What each decode takes from malloc once warm (the kept zone has its first chunk by now).
    std::array<double, OperationCount> mallocs{};
    for (Operation operation : {OurDecode, CxxDecode, CxxDecodeKeptZone, CxxVisit, SkipWalk}) {
        const long before = Quillmere::Testing::MallocCalls();
        run(operation);
        mallocs[operation] = double(Quillmere::Testing::MallocCalls() - before);
    }

    // Each operation's fastest burst: on a shared machine a burst that lost its processor to another process
    // says nothing about the code, and the fastest one is what the code costs.
    std::array<double, OperationCount> seconds{};
    seconds.fill(1e300);
    for (auto _ : state) {
        for (int operation = 0; operation < OperationCount; ++operation) {
            const auto start = Clock::now();
            for (int i = 0; i < burst; ++i) {
                run(static_cast<Operation>(operation));
            }
            const double burstSeconds = std::chrono::duration<double>(Clock::now() - start).count();
            seconds[operation] = std::min(seconds[operation], burstSeconds / burst);
        }
    }
    if (!decodedAll) {
        state.SkipWithError("the visitor refused a message");
        return;
    }
    for (int operation = 0; operation < OperationCount; ++operation) {
        state.counters[std::string(OperationNames[operation]) + "_ns"] = seconds[operation] * 1e9;
    }
    double strongestCxxDecode = seconds[CxxDecode];
    for (Operation operation : CxxDecodes) {
        strongestCxxDecode = std::min(strongestCxxDecode, seconds[operation]);
    }
    state.counters["bytes"] = double(bytes.size());
    // How the adapter compares with the kept-zone tree it does not replace: above 1 it is the slower path.
    state.counters["cxx_visit_vs_zone"] = seconds[CxxVisit] / seconds[CxxDecodeKeptZone];
    // Goals: decode_speedup_vs_cxx >= 4, decode_vs_skip <= 1.25, encode_speedup_vs_cxx >= 3. The one allocation
    // a decode still makes (our_decode_mallocs) is the record the union hands over: a third of a small event's.
    state.counters["decode_speedup_vs_cxx"] = strongestCxxDecode / seconds[OurDecode];
    state.counters["decode_speedup_vs_cxx_tree"] = seconds[CxxDecode] / seconds[OurDecode];
    state.counters["decode_vs_skip"] = seconds[OurDecode] / seconds[SkipWalk];
    state.counters["encode_speedup_vs_cxx"] = seconds[CxxEncode] / seconds[OurEncode];
    state.counters["encode_vs_memcpy"] = seconds[OurEncode] / seconds[Memcpy];
    state.counters["encode_heap_allocations"] = double(encodeAllocations);
    if (Quillmere::Testing::MallocCounting()) {
        state.counters["our_decode_mallocs"] = mallocs[OurDecode];
        state.counters["cxx_decode_mallocs"] = mallocs[CxxDecode];
        state.counters["cxx_zone_decode_mallocs"] = mallocs[CxxDecodeKeptZone];
        state.counters["cxx_visit_decode_mallocs"] = mallocs[CxxVisit];
    }
}

void PlayerDataResponse(benchmark::State& state) { Alternating(state, Samples::PlayerDataResponse(), 4); }
void MatchStart(benchmark::State& state) { Alternating(state, Samples::MatchStart(), 16); }
void StatusUpdate(benchmark::State& state) { Alternating(state, Samples::StatusUpdate(), 64); }

// Said once in the output, next to the figures it explains.
[[maybe_unused]] const bool visitorNote = [] {
    benchmark::AddCustomContext("cxx_visit_decode",
                                "this benchmark's own visitor adapter (its key lookup dominates); timed and checked, "
                                "not counted in decode_speedup_vs_cxx");
    return true;
}();

BENCHMARK(PlayerDataResponse)->Name("Alternating/GetPlayerDataResponse")->MinTime(2.0);
BENCHMARK(MatchStart)->Name("Alternating/MatchStartEvent")->MinTime(2.0);
BENCHMARK(StatusUpdate)->Name("Alternating/PlayerStatusUpdatedEvent")->MinTime(2.0);

} // namespace
