#pragma once

#include <atomic>
#include <cstddef>

// Counts heap allocations made on the calling thread while a scope is armed.
// The test binary replaces the global operator new to feed it.
namespace kalmora_test
{
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    std::size_t count() const;

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

private:
    std::size_t startCount;
};
} // namespace kalmora_test
