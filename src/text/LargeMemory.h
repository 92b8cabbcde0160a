#pragma once

#include "text/Failure.h"

#include <cstddef>

namespace ostrane {

// Memory for the text and its line index. Large blocks are mapped directly, on 2 MiB
// boundaries and advised into 2 MiB pages where the system gives them: a 100 MiB text then
// costs 50 page faults, not 25,600, which is most of the time it takes to load it. Room that is
// reserved but never written costs address space only. Failing to get memory means the text
// cannot be shown, and fails with the view's capacity message.
namespace large_memory {

// Blocks from this size on are mapped; smaller ones come from malloc, whose reuse of freed
// memory serves them better.
inline constexpr std::size_t kMapFrom = std::size_t{4} << 20;

void* allocate(std::size_t size);
// Grows a block to `newSize`, keeping its first `used` bytes; it may move.
void* grow(void* block, std::size_t oldSize, std::size_t used, std::size_t newSize);
void release(void* block, std::size_t size);

} // namespace large_memory

// An allocator for std::vector on that memory.
template <class T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(large_memory::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { large_memory::release(p, n * sizeof(T)); }
    friend bool operator==(const LargeAllocator&, const LargeAllocator&) { return true; }
};

} // namespace ostrane
