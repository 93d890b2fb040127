#pragma once
// Replaces the global operator new and delete with ones that count heap allocations, so that a benchmark or a
// test can tell how many a piece of code makes. Include it in exactly one source file of a binary: the
// replacements are definitions.

#include <atomic>
#include <cstdlib>
#include <new>

namespace Quillmere::Testing {

inline std::atomic<long> heapAllocations{0};

// Allocations made so far by this process.
inline long HeapAllocations() { return heapAllocations.load(std::memory_order_relaxed); }

// NOTE: a plain load and store rather than fetch_add: a locked add costs more than the allocation it counts and
// would weigh on every allocating path a benchmark measures. Counts stay exact on one thread, which is how
// they are read.
inline void CountHeapAllocation()
{
    heapAllocations.store(heapAllocations.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

} // namespace Quillmere::Testing

// NOTE: GCC takes the malloc/free pair of a replaced operator new and delete for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    Quillmere::Testing::CountHeapAllocation();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop
