// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include "text/CodePage.h"

#include <cstddef>
#include <cstdint>

namespace ostrane {

// Tells an 8-bit file typed on Windows from one of code page 437 by how its bytes of 0x80 and
// above sit among ASCII letters, read in the one pass that indexes the file's lines.
//
// One or two such bytes between two letters read as a word's letters in one code page and not
// in the other: "gr\xF6\xDF" + "e" is Größe in Windows-1252 and gr÷▀e in code page 437, "d\x82j"
// déj in code page 437 and d‚j in Windows-1252; a word's letters in both (Š or è, Ü or š) tell
// nothing. 0x92 between two letters (You’ll, isn’t) is Windows' apostrophe: it shows as ’ in
// either reading (markApostrophes), but counts for Windows, where it was typed. Windows
// punctuation at a word's edge (“Seeded” ‘quoted’ Windows™) or standing alone ( – • € ) would be
// a code page 437 letter where no word has one. Bytes next to no letter at all are art or frames.
//
// The text is Windows-1252 when it has at least two of Windows' words and marks, more of them
// than of code page 437's words, and no more than four bytes of art for each: one odd name (a
// Latin-1 "Kõnnussaar" in a DOS file) is not enough, and art is code page 437's whatever words
// lie around it. Past 64 KiB of art, more than any real Windows text holds, the text is code
// page 437's whatever follows, and the rest is only looked through for apostrophes.
class WindowsTextEvidence {
public:
    // Reads `count` bytes of view text, which follow those read before; `before` bytes of the
    // text lie just before `bytes` in memory (the last of them read before). The last byte read
    // is judged by the read after it, or by end().
    void read(const char* bytes, std::size_t count, std::size_t before);
    // The text ended with the bytes read last, which lie just before `textEnd`.
    void end(const char* textEnd, std::size_t before);
    // Starts again at the text's start.
    void reset() { *this = {}; }

    CodePage codePage() const;
    // Whether the text may have 0x92 between two letters (markApostrophes tells).
    bool hasApostrophes() const { return apostrophes_ != 0; }

private:
    // Judges the bytes of 0x80 and above among the 64 at `p` that `valid` has a bit for, with
    // the two bytes before them and the one after (0 where the text has none).
    void judgeBlock(const unsigned char* p, unsigned char before2, unsigned char before1,
                    unsigned char after, std::uint64_t valid);
    // Judges the last byte read, now that the byte after it is known.
    void judgeLast(unsigned char before2, unsigned char before1, unsigned char last,
                   unsigned char after);
    // Once the text is settled: counts 0x92 between letters, or last with a letter before it.
    void lookForApostrophes(const char* bytes, std::size_t count, std::size_t before);
    // A run of bytes of 0x80 and above between two letters.
    void word(const unsigned char* run, std::size_t length);
    // A byte of 0x80 and above with none next to it.
    void single(unsigned char byte, bool letterBefore, bool letterAfter);

    std::uint64_t windows_ = 0; // Windows' words and marks
    std::uint64_t dos_ = 0;     // code page 437's words
    std::uint64_t apart_ = 0;   // bytes next to no letter
    std::uint64_t apostrophes_ = 0;
    bool pending_ = false; // the last byte read waits for the byte after it
};

// In code page 437 view text, makes each 0x92 between two ASCII letters the byte that stands for
// ’ (You’ll), in place; every other byte stays.
void markApostrophes(char* text, std::size_t size);

} // namespace ostrane
