// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string_view>

namespace ostrane {

// Why utf8ToCp437 stopped.
enum class Utf8Stop {
    End,     // every byte was read
    Cut,     // the bytes left start a character that the next ones complete
    Invalid, // the byte at `read` starts no valid character (overlong forms and surrogates
             // included)
    Other,   // the character at `read` is valid but not written: one code page 437 lacks, or
             // a control character it shows a picture for, or ○ ◙ ♪, whose bytes a view
             // shows as a tab or a line break
};

// How far utf8ToCp437 went through a piece of a file.
struct Utf8Step {
    std::size_t read = 0;    // bytes of the piece read
    std::size_t written = 0; // code page 437 bytes written for them, from the piece's start
    Utf8Stop stop = Utf8Stop::End;
    // Other: the character at `read`, and its bytes.
    char32_t character = 0;
    std::size_t length = 0;
};

// How utf8ToCp437 goes through a piece: a character at a time, or, where the processor has the
// instructions, 32 or 64 bytes at a time wherever a block holds only the commonest characters.
// All give the same results; by default the fastest the processor has is used.
enum class Utf8Conversion { Scalar, Avx2, Avx512 };
bool utf8ConversionSupported(Utf8Conversion conversion);
Utf8Conversion utf8Conversion();
// For comparing them (tests, benchmarks): a conversion the processor supports.
void useUtf8Conversion(Utf8Conversion conversion);

// Reads the bytes of a file's piece `bytes` from `read` up to `count` as UTF-8 and writes each
// character as its code page 437 byte in their place, from `written` (at most `read`) on: a
// piece never grows. Tab, LF and CR stay as they are, and a zero byte becomes a space (a view
// shows a file's zero byte blank); everything else written thus is a character of the code
// page, which the caller can turn back into the bytes read.
Utf8Step utf8ToCp437(char* bytes, std::size_t count, std::size_t read, std::size_t written);

} // namespace ostrane
