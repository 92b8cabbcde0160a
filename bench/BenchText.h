// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ostrane::bench {

enum class LineEnds { CrLf, Lf };

// Writes `size` bytes of text shaped like a release note: lines of 64 to 80 bytes mixing
// indents, ASCII words and runs of shades, blocks and box pieces (0xB0-0xDF), every line ended
// as `ends` asks (the last one may be cut short). The same size and ends give the same bytes.
// Written line by line, so making a 100 MiB file costs no 100 MiB of memory.
void writeNfoText(const std::string& path, std::size_t size, LineEnds ends);

// The same lines with CR LF ends, written in UTF-8 (every character one code page 437 shows),
// whole lines up to `size` bytes, then spaces to make it `size`.
void writeUtf8NfoText(const std::string& path, std::size_t size);

// The same in UTF-16 with its byte order mark, little-endian, as Notepad writes "Unicode".
void writeUtf16NfoText(const std::string& path, std::size_t size);

// Dense block art `columns` wide and `lines` high with CR LF ends: runs of full, half and
// shaded blocks and box pieces, no spaces, the worst a frame can hold.
std::string makeDenseArt(int columns, int lines);

// Generated ANSI art of `size` bytes drawn on a screen `columns` wide: rows of blocks, shades
// and letters in colours that change every few cells, with blanks skipped by cursor moves, each
// row full so that the cursor wraps to the next; a SAUCE record at the end gives the width.
std::string makeAnsiArt(int columns, std::size_t size);

// Real art from the corpus, tiled: each line is the corpus files' lines side by side, each
// padded to 80 columns, repeated across to `columns` and down to `lines`.
std::string tileArt(const std::string& first, const std::string& second, int columns, int lines);

} // namespace ostrane::bench
