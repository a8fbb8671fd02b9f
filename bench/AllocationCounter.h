#pragma once
// Counting replacements of the global allocation functions. Include in exactly one file of a
// benchmark or test executable. They count the allocations made (g_allocations: read it before
// and after the measured work) and keep the bytes live on the heap, as malloc sizes its blocks,
// with the most that were live since ResetPeakBytes().

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

inline std::atomic<uint64_t> g_allocations{0};
inline std::atomic<int64_t> g_liveBytes{0};
inline std::atomic<int64_t> g_peakBytes{0};

inline int64_t LiveBytes() {
    return g_liveBytes.load(std::memory_order_relaxed);
}
inline int64_t PeakBytes() {
    return g_peakBytes.load(std::memory_order_relaxed);
}
// The peak starts again from the bytes live now.
inline void ResetPeakBytes() {
    g_peakBytes.store(LiveBytes(), std::memory_order_relaxed);
}

// g++ flags free() on memory from a replaced operator new once the two are inlined together;
// here they are a matched malloc / free pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const int64_t bytes = int64_t(malloc_usable_size(p));
    const int64_t live = g_liveBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    int64_t peak = g_peakBytes.load(std::memory_order_relaxed);
    while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
    return p;
}
void operator delete(void* p) noexcept {
    if (p) g_liveBytes.fetch_sub(int64_t(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
#pragma GCC diagnostic pop
