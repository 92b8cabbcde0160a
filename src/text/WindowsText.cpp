// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/WindowsText.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ostrane {

namespace {

constexpr unsigned char kRightQuote = 0x92; // Windows-1252's ’

// Bytes of art past which a text is code page 437's whatever else it holds.
constexpr std::uint64_t kSettlingArt = 65536;

bool isLetter(unsigned char byte)
{
    return static_cast<unsigned>((byte | 0x20) - 'a') < 26;
}

bool isHigh(unsigned char byte)
{
    return byte >= 0x80;
}

// Windows' punctuation that no code page 437 text has standing alone, where it would be a lone
// Ç ä ï æ Æ ô ö ò û ù Ö or ¢: € „ ‹ ‘ ’ “ ” • – — ™ ›. Not …, which is also à.
bool isMarkAlone(unsigned char byte)
{
    return byte == 0x80 || byte == 0x84 || byte == 0x8B || (byte >= 0x91 && byte <= 0x97)
        || byte == 0x99 || byte == 0x9B;
}

// „ ‘ “ before a word.
bool isOpeningMark(unsigned char byte)
{
    return byte == 0x84 || byte == 0x91 || byte == 0x93;
}

// ’ “ ” ™ after a word (“ closes German quotes that „ opens).
bool isClosingMark(unsigned char byte)
{
    return byte == kRightQuote || byte == 0x93 || byte == 0x94 || byte == 0x99;
}

struct Masks {
    std::uint64_t high;    // bytes of 0x80 and above
    std::uint64_t letters; // ASCII letters
};

// One bit for each of the 64 bytes at `p`.
Masks masksOf(const unsigned char* p)
{
    Masks masks{0, 0};
#if defined(__SSE2__)
    const __m128i caseBit = _mm_set1_epi8(0x20);
    const __m128i a = _mm_set1_epi8('a');
    const __m128i lastLetter = _mm_set1_epi8(25);
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
        masks.high |= std::uint64_t(static_cast<std::uint16_t>(_mm_movemask_epi8(bytes)))
            << (16 * part);
    }
    if (masks.high == 0)
        return masks; // no byte to judge: the letters do not matter
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
        const __m128i fromA = _mm_sub_epi8(_mm_or_si128(bytes, caseBit), a);
        const __m128i letter = _mm_cmpeq_epi8(_mm_min_epu8(fromA, lastLetter), fromA);
        masks.letters |= std::uint64_t(static_cast<std::uint16_t>(_mm_movemask_epi8(letter)))
            << (16 * part);
    }
#else
    for (int i = 0; i < 64; ++i) {
        masks.high |= std::uint64_t(isHigh(p[i])) << i;
        masks.letters |= std::uint64_t(isLetter(p[i])) << i;
    }
#endif
    return masks;
}

} // namespace

void WindowsTextEvidence::word(const unsigned char* run, std::size_t length)
{
    bool windows = true, dos = true;
    for (std::size_t i = 0; i < length; ++i) {
        windows = windows && (isHighLetter(CodePage::Windows1252, run[i]) || run[i] == kRightQuote);
        dos = dos && isHighLetter(CodePage::Cp437, run[i]);
    }
    if (windows && !dos)
        ++windows_;
    else if (dos && !windows)
        ++dos_;
}

void WindowsTextEvidence::single(unsigned char byte, bool letterBefore, bool letterAfter)
{
    if (letterBefore && letterAfter) {
        if (byte == kRightQuote) {
            ++apostrophes_;
            ++windows_;
        } else {
            word(&byte, 1);
        }
    } else if (letterAfter) {
        windows_ += isOpeningMark(byte);
    } else if (letterBefore) {
        windows_ += isClosingMark(byte);
    } else if (isMarkAlone(byte)) {
        ++windows_;
    } else {
        ++apart_;
    }
}

void WindowsTextEvidence::judgeBlock(const unsigned char* p, unsigned char before2,
                                     unsigned char before1, unsigned char after,
                                     std::uint64_t valid)
{
    const Masks masks = masksOf(p);
    const std::uint64_t high = masks.high & valid;
    if (high == 0)
        return;
    // Bit i: the byte before the byte i, the byte two before it, the byte after it.
    const std::uint64_t highBefore = masks.high << 1 | std::uint64_t(isHigh(before1));
    const std::uint64_t highBefore2 = highBefore << 1 | std::uint64_t(isHigh(before2));
    const std::uint64_t highAfter = masks.high >> 1 | std::uint64_t(isHigh(after)) << 63;
    const std::uint64_t letterBefore = masks.letters << 1 | std::uint64_t(isLetter(before1));
    const std::uint64_t letterBefore2 = letterBefore << 1 | std::uint64_t(isLetter(before2));
    const std::uint64_t letterAfter = masks.letters >> 1 | std::uint64_t(isLetter(after)) << 63;

    // Runs of one byte are judged one by one; of longer runs, the bytes next to no letter are
    // art, and the runs of two between letters are judged as words.
    const std::uint64_t alone = high & ~highBefore & ~highAfter;
    apart_ += static_cast<std::uint64_t>(
        __builtin_popcountll(high & ~alone & ~letterBefore & ~letterAfter));
    for (std::uint64_t bits = alone; bits; bits &= bits - 1) {
        const int i = __builtin_ctzll(bits);
        single(p[i], (letterBefore >> i) & 1, (letterAfter >> i) & 1);
    }
    for (std::uint64_t bits =
             high & highBefore & ~highBefore2 & ~highAfter & letterBefore2 & letterAfter;
         bits; bits &= bits - 1) {
        const int i = __builtin_ctzll(bits);
        const unsigned char run[2] = {i > 0 ? p[i - 1] : before1, p[i]};
        word(run, 2);
    }
}

void WindowsTextEvidence::judgeLast(unsigned char before2, unsigned char before1,
                                    unsigned char last, unsigned char after)
{
    unsigned char block[64] = {last, after};
    judgeBlock(block, before2, before1, 0, 1);
    pending_ = false;
}

void WindowsTextEvidence::read(const char* bytes, std::size_t count, std::size_t before)
{
    if (count == 0)
        return;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const auto at = [&](std::ptrdiff_t i) -> unsigned char {
        const bool inside = i >= 0 ? static_cast<std::size_t>(i) < count
                                   : static_cast<std::size_t>(-i) <= before;
        return inside ? p[i] : 0;
    };
    if (pending_)
        judgeLast(at(-3), at(-2), at(-1), p[0]);
    if (apart_ >= kSettlingArt) {
        lookForApostrophes(bytes, count, before);
        return;
    }
    // Every byte but the last, whose next byte is still to come.
    std::size_t block = 0;
    for (; block + 64 < count; block += 64)
        judgeBlock(p + block, at(std::ptrdiff_t(block) - 2), at(std::ptrdiff_t(block) - 1),
                   p[block + 64], ~std::uint64_t{0});
    unsigned char rest[64] = {};
    std::memcpy(rest, p + block, count - block);
    judgeBlock(rest, at(std::ptrdiff_t(block) - 2), at(std::ptrdiff_t(block) - 1), 0,
               (std::uint64_t{1} << (count - block - 1)) - 1);
    pending_ = isHigh(p[count - 1]);
}

void WindowsTextEvidence::end(const char* textEnd, std::size_t before)
{
    if (!pending_)
        return;
    const auto* p = reinterpret_cast<const unsigned char*>(textEnd);
    judgeLast(before >= 3 ? p[-3] : 0, before >= 2 ? p[-2] : 0, p[-1], 0);
}

void WindowsTextEvidence::lookForApostrophes(const char* bytes, std::size_t count,
                                             std::size_t before)
{
    const auto letterAt = [&](std::ptrdiff_t i) {
        return (i >= 0 || static_cast<std::size_t>(-i) <= before)
            && isLetter(static_cast<unsigned char>(bytes[i]));
    };
    for (const char* at = static_cast<const char*>(std::memchr(bytes, kRightQuote, count)); at;
         at = static_cast<const char*>(
             std::memchr(at + 1, kRightQuote, count - static_cast<std::size_t>(at + 1 - bytes)))) {
        const std::ptrdiff_t i = at - bytes;
        // The byte after the last is still to come: it may be a letter.
        if (letterAt(i - 1) && (static_cast<std::size_t>(i) + 1 == count || letterAt(i + 1)))
            ++apostrophes_;
    }
}

CodePage WindowsTextEvidence::codePage() const
{
    return windows_ >= 2 && windows_ > dos_ && apart_ <= 4 * windows_ && apart_ < kSettlingArt
        ? CodePage::Windows1252
        : CodePage::Cp437;
}

void markApostrophes(char* text, std::size_t size)
{
    for (char* at = static_cast<char*>(std::memchr(text, kRightQuote, size)); at;
         at = static_cast<char*>(std::memchr(at + 1, kRightQuote, size - (at + 1 - text)))) {
        const std::size_t i = static_cast<std::size_t>(at - text);
        if (i > 0 && i + 1 < size && isLetter(static_cast<unsigned char>(text[i - 1]))
            && isLetter(static_cast<unsigned char>(text[i + 1])))
            *at = 0;
    }
}

} // namespace ostrane
