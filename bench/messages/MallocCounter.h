#pragma once
// Counts calls of malloc, calloc and realloc by any route (operator new, msgpack-cxx's zone chunks, the C
// library), by putting counting versions of them in front of the C library's. Include it in exactly one source
// file of a benchmark: the replacements are definitions. Under AddressSanitizer, which has its own allocator,
// nothing is replaced and MallocCounting() is false.

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUILLMERE_COUNT_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QUILLMERE_COUNT_MALLOC 0
#endif
#endif
#if !defined(QUILLMERE_COUNT_MALLOC) && defined(__GLIBC__)
#define QUILLMERE_COUNT_MALLOC 1
#endif
#if !defined(QUILLMERE_COUNT_MALLOC)
#define QUILLMERE_COUNT_MALLOC 0
#endif

namespace Quillmere::Testing {

inline std::atomic<long> mallocCalls{0};

inline constexpr bool MallocCounting() { return QUILLMERE_COUNT_MALLOC != 0; }
// malloc-family allocations made so far by this process (0 when not counting).
inline long MallocCalls() { return mallocCalls.load(std::memory_order_relaxed); }

// A plain load and store, as in CountingAllocator.h: exact on one thread, and cheap next to the call it counts.
inline void CountMallocCall()
{
    mallocCalls.store(mallocCalls.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

} // namespace Quillmere::Testing

#if QUILLMERE_COUNT_MALLOC
// glibc's own entry points, which the replacements hand every call to.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* memory, std::size_t size);
extern "C" void __libc_free(void* memory);

extern "C" void* malloc(std::size_t size) noexcept
{
    Quillmere::Testing::CountMallocCall();
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) noexcept
{
    Quillmere::Testing::CountMallocCall();
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* memory, std::size_t size) noexcept
{
    Quillmere::Testing::CountMallocCall();
    return __libc_realloc(memory, size);
}
extern "C" void free(void* memory) noexcept { __libc_free(memory); }
#endif
