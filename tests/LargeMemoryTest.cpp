// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/LargeMemory.h"

#include <gtest/gtest.h>

namespace ostrane {
namespace {

TEST(LargeMemory, GrowingKeepsWhatWasWritten)
{
    // Each step grows the block from where the one before left it, across the line between
    // memory from malloc and mapped blocks.
    constexpr std::size_t kMap = large_memory::kMapFrom;
    const struct {
        const char* name;
        std::size_t size;
    } steps[] = {
        {"within malloc", kMap / 2},
        {"malloc to mapped", kMap + 1},
        {"mapped, same huge pages", kMap + 4096},
        {"mapped to larger mapped", 3 * kMap},
    };
    const auto byteAt = [](std::size_t i) { return static_cast<char>(i * 7 + i / 251); };
    std::size_t size = 1000;
    auto* block = static_cast<char*>(large_memory::allocate(size));
    for (std::size_t i = 0; i < size; ++i)
        block[i] = byteAt(i);
    for (const auto& step : steps) {
        block = static_cast<char*>(large_memory::grow(block, size, size, step.size));
        for (std::size_t i = 0; i < size; ++i)
            ASSERT_EQ(block[i], byteAt(i)) << step.name << ", byte " << i;
        // Fill it, for the next step to keep.
        for (std::size_t i = size; i < step.size; ++i)
            block[i] = byteAt(i);
        size = step.size;
    }
    large_memory::release(block, size);
}

} // namespace
} // namespace ostrane
