/*
 * Replaces every global operator new and delete so that all heap traffic goes through malloc,
 * aligned_alloc and free. Between BeginCountingAllocations and EndCountingAllocations it counts
 * each allocation and keeps the largest size asked for. The three atomics are the only shared
 * state. Begin resets both figures before it turns counting on, so each window starts from zero.
 * End turns counting off before it reads them back, and allocations outside a window leave the
 * figures untouched.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gCount{0};
std::atomic<std::size_t> gLargest{0};

void Note(std::size_t size)
{
    if (!gCounting.load(std::memory_order_relaxed))
        return;
    gCount.fetch_add(1, std::memory_order_relaxed);
    std::size_t largest = gLargest.load(std::memory_order_relaxed);
    // compare_exchange_weak reloads largest when it fails, so the loop runs only while size is
    // still larger than the stored value. It ends once the store succeeds or another thread has
    // stored something at least as large.
    while (size > largest && !gLargest.compare_exchange_weak(largest, size, std::memory_order_relaxed)) { }
}

// Every allocation form is replaced together, so that each pair meets in malloc/free.
void* Allocate(std::size_t size) noexcept
{
    Note(size);
    // malloc(0) may return null, which OrThrow would turn into bad_alloc; asking for one byte
    // keeps a zero-size new valid.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) noexcept
{
    Note(size);
    // aligned_alloc wants a whole number of alignments, at least one.
    const auto a = static_cast<std::size_t>(align);
    // For example, a size of 40 with alignment 16 becomes (40 + 15) / 16 * 16 = 48, and a size of
    // 0 asks for one alignment.
    return std::aligned_alloc(a, size == 0 ? a : (size + a - 1) / a * a);
}

void* OrThrow(void* p)
{
    if (!p)
        throw std::bad_alloc();
    return p;
}

} // namespace

void* operator new(std::size_t size)
{
    return OrThrow(Allocate(size));
}
void* operator new[](std::size_t size)
{
    return OrThrow(Allocate(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a)
{
    return OrThrow(AllocateAligned(size, a));
}
void* operator new[](std::size_t size, std::align_val_t a)
{
    return OrThrow(AllocateAligned(size, a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return AllocateAligned(size, a);
}
void operator delete(void* p) noexcept
{
    // Every delete form uses free, which releases blocks from malloc and from aligned_alloc alike;
    // freeing null does nothing.
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace hx::test {

void BeginCountingAllocations()
{
    // The figures are cleared before the flag is set, so no allocation from the new window can be
    // added to the old totals.
    gCount = 0;
    gLargest = 0;
    gCounting = true;
}

TAllocationStats EndCountingAllocations()
{
    // Counting stops before the figures are read, so building the result adds nothing to them.
    gCounting = false;
    return TAllocationStats{gCount.load(), gLargest.load()};
}

} // namespace hx::test
