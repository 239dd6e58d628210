// Replaces the global operator new, counting for each thread.
#include "allocations.h"

#include <cstdlib>
#include <new>

namespace {
// One counter per thread, so allocations made by other threads do not disturb a measurement.
thread_local size_t count = 0;
}

size_t rized::test::allocationsOfThisThread()
{
    return count;
}

void* operator new(size_t size, const std::nothrow_t& /*tag*/) noexcept
{
    ++count;
    // malloc(0) may return null, which the throwing form would take for exhausted memory.
    return std::malloc(size != 0 ? size : 1);
}

void* operator new(size_t size)
{
    // Delegating counts the allocation once.
    void* memory = operator new(size, std::nothrow);
    return memory != nullptr ? memory : throw std::bad_alloc{};
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, size_t /*size*/) noexcept
{
    std::free(memory);
}
