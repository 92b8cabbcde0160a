// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

namespace ostrane {

// The Unicode character code page 437 shows for a byte. Bytes 0x01-0x1F and 0x7F are the
// pictures the IBM PC showed for them (☺ ☻ ♥ … ⌂), as text-art files use them; 0x00 is U+0000.
char32_t cp437ToUnicode(unsigned char byte);
// The byte code page 437 shows `c` with (a picture for 0x01-0x1F and 0x7F), 0 when it has none.
unsigned char cp437ByteOf(char32_t c);

} // namespace ostrane
