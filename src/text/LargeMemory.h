// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>

namespace ostrane {

// Memory for the text and its line index. Large blocks are mapped directly, on 2 MiB
// boundaries and advised into 2 MiB pages where the system gives them: a 100 MiB text then
// costs 50 page faults instead of 25,600. Room that is reserved but never written costs address
// space only. Memory that cannot be had is
// std::bad_alloc, which the user is told about as such.
namespace large_memory {

// Blocks from this size on are mapped; smaller ones come from malloc, whose reuse of freed
// memory serves them better.
inline constexpr std::size_t kMapFrom = std::size_t{4} << 20;

void* allocate(std::size_t size);
// Grows a block to `newSize`, keeping its first `used` bytes; it may move. A mapped block is
// remapped, not copied.
void* grow(void* block, std::size_t oldSize, std::size_t used, std::size_t newSize);
// Shrinks a block to `newSize`, keeping those bytes; it may move.
void* shrink(void* block, std::size_t oldSize, std::size_t newSize);
void release(void* block, std::size_t size);

} // namespace large_memory

} // namespace ostrane
