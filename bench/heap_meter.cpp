// Every allocation carries its size in a header of one max_align_t, so the
// alignment operator new promises holds and delete knows what it frees.
#include "heap_meter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// The header is the larger of max_align_t's alignment and size_t's size, so the stored size always
// fits and block + kHeader keeps malloc's alignment; with an alignment of 16 and an 8-byte size_t
// the header is 16 bytes.
constexpr std::size_t kHeader = alignof(std::max_align_t) > sizeof(std::size_t) ? alignof(std::max_align_t)
                                                                                : sizeof(std::size_t);
std::atomic<std::size_t> inUseBytes{0};
std::atomic<std::size_t> peakBytes{0};

void* allocate(std::size_t size) noexcept
{
    char* block = static_cast<char*>(std::malloc(size + kHeader));
    if (!block) {
        return nullptr;
    }
    *reinterpret_cast<std::size_t*>(block) = size;
    // fetch_add returns the total before this block, so adding size gives the total that includes
    // it.
    const std::size_t now = inUseBytes.fetch_add(size, std::memory_order_relaxed) + size;
    std::size_t seen = peakBytes.load(std::memory_order_relaxed);
    // The peak is raised only while this total beats it; a failed compare_exchange_weak reloads
    // seen, so the loop ends once this store succeeds or another thread has stored a peak at least
    // as high.
    while (now > seen && !peakBytes.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
    return block + kHeader;
}

void release(void* pointer) noexcept
{
    if (!pointer) {
        return;
    }
    // Steps back over the header to the block malloc returned, where allocate stored the size that
    // is now taken off.
    char* block = static_cast<char*>(pointer) - kHeader;
    inUseBytes.fetch_sub(*reinterpret_cast<std::size_t*>(block), std::memory_order_relaxed);
    std::free(block);
}

// The plain forms of new must throw bad_alloc rather than return null; the nothrow forms call
// allocate directly.
void* allocateOrThrow(std::size_t size)
{
    void* pointer = allocate(size);
    if (!pointer) {
        throw std::bad_alloc();
    }
    return pointer;
}

}  // namespace

namespace heapmeter {

std::size_t inUse() { return inUseBytes.load(std::memory_order_relaxed); }
// After this, peak() minus the in-use figure read just before it gives the most bytes added since.
void markPeak() { peakBytes.store(inUse(), std::memory_order_relaxed); }
std::size_t peak() { return peakBytes.load(std::memory_order_relaxed); }

}  // namespace heapmeter

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* pointer) noexcept { release(pointer); }
void operator delete[](void* pointer) noexcept { release(pointer); }
// The sized forms ignore the size argument and use the one in the header.
void operator delete(void* pointer, std::size_t) noexcept { release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { release(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { release(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { release(pointer); }
