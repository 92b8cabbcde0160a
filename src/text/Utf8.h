// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string_view>

namespace ostrane {

// One character of UTF-8, read strictly: no overlong forms, no surrogates, nothing past
// U+10FFFF.
struct Utf8Char {
    char32_t character = 0;
    // Its bytes: 1 to 4; 0 when the bytes do not start a valid character.
    std::size_t length = 0;
    // The bytes are the start of a valid character that they end too soon to hold.
    bool cut = false;
};

// The character `bytes` (not empty) start with.
Utf8Char decodeUtf8(std::string_view bytes);

// The bytes of `c` (at most U+10FFFF, no surrogate) in UTF-8, and writing them at `out`, which
// returns the end of what it wrote. Inline: the copy of a whole text calls them for every byte.
inline std::size_t utf8Length(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

inline char* encodeUtf8(char32_t c, char* out)
{
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
        return out;
    }
    const std::size_t length = utf8Length(c);
    constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
    *out++ = static_cast<char>(kLead[length] | (c >> (6 * (length - 1))));
    for (std::size_t i = length - 1; i-- > 0;)
        *out++ = static_cast<char>(0x80 | ((c >> (6 * i)) & 0x3F));
    return out;
}

} // namespace ostrane
