// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/LargeMemory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace ostrane::large_memory {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// The bytes a block of `size` takes.
std::size_t lengthFor(std::size_t size)
{
    // Sizes from kMapFrom on round up to whole huge pages: 5 MiB takes 6 MiB. The other functions
    // recompute a block's length from its size this way, so no length is stored with the block.
    return size < kMapFrom ? size : (size + kHugePage - 1) / kHugePage * kHugePage;
}

void* mapAligned(std::size_t length)
{
    // One huge page more than needed, so that the block can start on a huge-page boundary.
    void* raw = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    // mmap aligns to small pages only, so the slack on both sides goes back. For 4 MiB mapped at
    // address 3 MiB, the mapping spans 3 to 9 MiB, the block 4 to 8, and 1 MiB is unmapped at each
    // end.
    if (aligned > start)
        ::munmap(raw, aligned - start);
    const std::uintptr_t end = start + length + kHugePage;
    if (aligned + length < end)
        ::munmap(reinterpret_cast<void*>(aligned + length), end - aligned - length);
    void* block = reinterpret_cast<void*>(aligned);
    ::madvise(block, length, MADV_HUGEPAGE); // a hint: without it, small pages serve
    return block;
}

void* allocateSmall(std::size_t size)
{
    // malloc(0) may return null, which would pass for a failure here.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

} // namespace

void* allocate(std::size_t size)
{
    return size >= kMapFrom ? mapAligned(lengthFor(size)) : allocateSmall(size);
}

void* grow(void* block, std::size_t oldSize, std::size_t used, std::size_t newSize)
{
    // With `oldSize` no larger than `newSize`, the old block came from malloc too, so realloc may
    // take it.
    if (newSize < kMapFrom) {
        void* grown = std::realloc(block, newSize);
        if (!grown)
            throw std::bad_alloc();
        return grown;
    }
    if (oldSize >= kMapFrom) {
        void* moved = ::mremap(block, lengthFor(oldSize), lengthFor(newSize), MREMAP_MAYMOVE);
        if (moved == MAP_FAILED)
            throw std::bad_alloc();
        return moved;
    }
    // The block crosses from malloc to a mapping. If mapping throws, the old block is still intact
    // and the caller's.
    void* grown = mapAligned(lengthFor(newSize));
    if (used > 0)
        std::memcpy(grown, block, used);
    std::free(block);
    return grown;
}

void* shrink(void* block, std::size_t oldSize, std::size_t newSize)
{
    if (oldSize < kMapFrom) {
        // realloc to zero bytes may free the block, and the fallback below would then return a
        // dangling pointer.
        void* shrunk = std::realloc(block, newSize == 0 ? 1 : newSize);
        return shrunk ? shrunk : block;
    }
    if (newSize >= kMapFrom) {
        // In place: the pages past the new end are unmapped.
        ::mremap(block, lengthFor(oldSize), lengthFor(newSize), 0);
        return block;
    }
    void* small = allocateSmall(newSize);
    std::memcpy(small, block, newSize);
    ::munmap(block, lengthFor(oldSize));
    return small;
}

void release(void* block, std::size_t size)
{
    // The size alone selects the way to free, so it must be the one the block last had.
    if (size >= kMapFrom)
        ::munmap(block, lengthFor(size));
    else
        std::free(block);
}

} // namespace ostrane::large_memory
