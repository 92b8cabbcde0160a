// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ostrane {

// Which characters a document's bytes stand for. Code page 437 is what DOS showed and what
// nearly every file is; Windows-1252 is for text typed on Windows, whose punctuation and
// letters code page 437 lacks (’ “ ” – — … € Š œ À Ý …).
enum class CodePage : std::uint8_t { Cp437, Windows1252 };

// The character a byte of view text stands for. Bytes 0x01-0x1F and 0x7F are code page 437's
// pictures in both (a view shows them so, whatever the file's origin); so are the five bytes
// Windows-1252 leaves undefined (0x81 0x8D 0x8F 0x90 0x9D), which no file read as Windows-1252
// holds. View text holds no zero byte of a file (a zero byte is shown as a blank, a space), so
// in code page 437 text the byte 0x00 is free to stand for ’, which the code page lacks and
// Windows text typed into DOS files needs.
char32_t unicodeOf(CodePage page, unsigned char byte);
// The byte of view text that stands for `c`, or -1 when none does.
int byteOf(CodePage page, char32_t c);
// Whether a byte of 0x80 and above stands for a letter: code page 437's accented letters Ç-Ü and
// á-Ñ, and ß; Windows-1252's À-ÿ but × and ÷, and Š Œ Ž š œ ž Ÿ.
bool isHighLetter(CodePage page, unsigned char byte);

// View text as Unicode, the characters it shows, with the line ends of Linux programs: every CR
// is left out, so the view text's CR LF breaks become LF; tabs stay tabs, and every other byte
// becomes unicodeOf(page, byte). Each conversion writes its result at its exact size, which the
// caller allocates once.

// The bytes of `bytes` in UTF-8.
std::size_t utf8Size(std::string_view bytes, CodePage page);
// Writes utf8Size(bytes, page) bytes at `out`.
void toUtf8(std::string_view bytes, CodePage page, char* out);
// The UTF-16 code units of `bytes`: one for each byte but CR, since every character of either
// code page is one.
std::size_t utf16Size(std::string_view bytes);
// Writes utf16Size(bytes) UTF-16 code units at `out`.
void toUtf16(std::string_view bytes, CodePage page, char16_t* out);

} // namespace ostrane
