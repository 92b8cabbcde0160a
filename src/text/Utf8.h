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
// returns the end of what it wrote.
std::size_t utf8Length(char32_t c);
char* encodeUtf8(char32_t c, char* out);

} // namespace ostrane
