#pragma once

#include <cstddef>
#include <string_view>

namespace ostrane {

// How far utf8ToCp437 went through a piece of a file.
struct Utf8Step {
    // Bytes of the piece read: all of them, or up to an incomplete character at its end (the
    // next piece completes it), a zero byte (the text ends there) or a refused character.
    std::size_t read = 0;
    // Code page 437 bytes written for them, from the piece's start.
    std::size_t written = 0;
    // The character at `read` is not valid UTF-8 (overlong forms and surrogates included), or
    // is one that code page 437 does not show, or is the control character it shows a picture
    // for: the file is not UTF-8 text of code page 437 characters.
    bool refused = false;
    // The byte at `read` is a zero byte.
    bool zero = false;
    // A character of more than one byte, or the byte order mark, was read: what was written
    // differs from what was read.
    bool multiByte = false;
};

// How utf8ToCp437 goes through a piece: a character at a time, or, where the processor has the
// instructions, 32 or 64 bytes at a time wherever a block holds only the commonest characters.
// All give the same results; by default the fastest the processor has is used.
enum class Utf8Conversion { Scalar, Avx2, Avx512 };
bool utf8ConversionSupported(Utf8Conversion conversion);
Utf8Conversion utf8Conversion();
// For comparing them (tests, benchmarks): a conversion the processor supports.
void useUtf8Conversion(Utf8Conversion conversion);

// Reads `count` bytes of a file as UTF-8 and writes each character as its code page 437 byte in
// their place, from `bytes` on: a piece of a file never grows. Tab, LF and CR stay as they
// are; the byte order mark is dropped at the file's start (`atStart`). A character of code
// page 437 whose byte is a tab or a line break (○ ◙ ♪) is refused, as a view shows that byte
// as the break, not the picture; so are the other control characters, as a view shows their
// pictures instead. Everything written thus turns back into the bytes read (cp437BackToUtf8).
Utf8Step utf8ToCp437(char* bytes, std::size_t count, bool atStart);

// The UTF-8 that utf8ToCp437 read for `bytes`, which it wrote: each byte as its code page 437
// character, and tab, LF and CR as themselves. Unlike the clipboard's conversion, which leaves
// out CR, this one is exact. The size first; then the bytes, written at `out`.
std::size_t utf8SizeBack(std::string_view bytes);
void cp437BackToUtf8(std::string_view bytes, char* out);

// The UTF-8 byte order mark.
inline constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

} // namespace ostrane
