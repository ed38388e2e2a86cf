// Counts the heap: replaces the global operator new and delete of the
// benchmark binary that includes this header (include it in exactly one file
// of a binary). Allocations and bytes are read before and after the code
// measured.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<long long> allocations{0};
inline std::atomic<long long> allocatedBytes{0};

inline void* countedAllocation(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    allocatedBytes.fetch_add(static_cast<long long>(n), std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace bench

void* operator new(std::size_t n) { return bench::countedAllocation(n); }
void* operator new[](std::size_t n) { return bench::countedAllocation(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
