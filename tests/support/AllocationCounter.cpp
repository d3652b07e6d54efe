/*
 * Replaces the global new and delete operators so that heap allocations can be counted per thread.
 * The forms of new go through two helpers, which raise a thread-local total while a counter object
 * is alive on that thread, and a counter reports how far the total has moved since its
 * construction.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// A depth, not a flag, so that the end of an inner scope leaves an outer one counting.
thread_local int armedDepth = 0;
// Never reset: a scope that started at 7 and now sees 10 reports 3.
thread_local std::size_t allocationsOnThisThread = 0;

void* countedAlloc (std::size_t size)
{
    if (armedDepth > 0)
        ++allocationsOnThisThread;

    // malloc may return null for zero bytes, which would be mistaken for exhausted memory.
    if (size == 0)
        size = 1;

    if (auto* p = std::malloc (size))
        return p;

    throw std::bad_alloc();
}

void* countedAlignedAlloc (std::size_t size, std::align_val_t align)
{
    if (armedDepth > 0)
        ++allocationsOnThisThread;

    auto alignment = static_cast<std::size_t> (align);
    // posix_memalign rejects alignments smaller than a pointer.
    if (alignment < sizeof (void*))
        alignment = sizeof (void*);

    void* p = nullptr;
    if (posix_memalign (&p, alignment, size == 0 ? 1 : size) == 0)
        return p;

    throw std::bad_alloc();
}
} // namespace

namespace kalmora_test
{
ScopedAllocationCounter::ScopedAllocationCounter() : startCount (allocationsOnThisThread) { ++armedDepth; }
ScopedAllocationCounter::~ScopedAllocationCounter() { --armedDepth; }
std::size_t ScopedAllocationCounter::count() const { return allocationsOnThisThread - startCount; }
} // namespace kalmora_test

void* operator new (std::size_t size) { return countedAlloc (size); }
void* operator new[] (std::size_t size) { return countedAlloc (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // An exception leaving a noexcept function would end the program.
    try { return countedAlloc (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return countedAlloc (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t align) { return countedAlignedAlloc (size, align); }
void* operator new[] (std::size_t size, std::align_val_t align) { return countedAlignedAlloc (size, align); }

void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
// Memory from posix_memalign is released with free too.
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
