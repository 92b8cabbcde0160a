// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/Utf8ToCp437.h"

#include "text/Cp437.h"
#include "text/Utf8.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define OSTRANE_UTF8_BLOCKS 1
#endif

namespace ostrane {

namespace {

// The code page 437 byte of each character a file may hold, 0 for the others: below U+0800
// (one and two bytes of UTF-8) and in U+2000–U+2FFF (three bytes led by 0xE2), where all the
// characters of the code page lie.
struct Tables {
    std::array<unsigned char, 0x800> low{};
    std::array<unsigned char, 0x1000> e2{};
    // The same, for 64 bytes at a time: U+0080–U+00FF (led by 0xC2, 0xC3) and the box drawing,
    // blocks and shades of U+2500–U+25BF (led by 0xE2 0x94–0x96).
    alignas(64) std::array<unsigned char, 128> latin{};
    alignas(64) std::array<unsigned char, 192> box{};
    // For 32 bytes at a time: the same two tables as rows of 16, each row stored as itself
    // xor the row before it (see lookupRows), U+00A0–U+00FF (U+0080–U+009F hold none of the code
    // page's characters) and U+2500–U+25BF; and for each 8-bit mask, the positions of its set
    // bits in order, then 0x80 (a byte shuffle writes zero there).
    alignas(32) std::array<unsigned char, 96> latinRows{};
    alignas(32) std::array<unsigned char, 192> boxRows{};
    std::array<std::uint64_t, 256> compress{};
    // Each byte value 32 times, for the 32-byte compares: loaded from here, they cost a load
    // folded into the compare, where a constant is made again in every block (three
    // instructions, one of them a shuffle, which the lookups leave little room for).
    alignas(32) std::array<std::array<unsigned char, 32>, 256> splat{};

    Tables()
    {
        for (int byte = 1; byte < 256; ++byte) {
            if (byte == '\t' || byte == '\n' || byte == '\r')
                continue;
            const char32_t c = cp437ToUnicode(static_cast<unsigned char>(byte));
            if (c < 0x800)
                low[c] = static_cast<unsigned char>(byte);
            else
                e2[c - 0x2000] = static_cast<unsigned char>(byte);
        }
        // The control bytes that a view shows as they are; the others are left to the caller.
        low[0] = ' ';
        low['\t'] = '\t';
        low['\n'] = '\n';
        low['\r'] = '\r';
        for (std::size_t i = 0; i < latin.size(); ++i)
            latin[i] = low[0x80 + i];
        for (std::size_t i = 0; i < box.size(); ++i)
            box[i] = e2[0x500 + i];
        xorRows(latinRows, latin.data() + 0x20);
        // Rows 0–7 and 8–11 are two separate runs: see convertAvx2.
        xorRows(boxRows, box.data());
        std::copy_n(box.data() + 128, 16, boxRows.data() + 128);
        for (unsigned mask = 0; mask < 256; ++mask) {
            std::uint64_t pattern = 0;
            unsigned filled = 0;
            for (unsigned bit = 0; bit < 8; ++bit)
                if (mask >> bit & 1)
                    pattern |= std::uint64_t{bit} << (8 * filled++);
            for (; filled < 8; ++filled)
                pattern |= std::uint64_t{0x80} << (8 * filled);
            compress[mask] = pattern;
        }
        for (std::size_t byte = 0; byte < splat.size(); ++byte)
            splat[byte].fill(static_cast<unsigned char>(byte));
    }

    template <std::size_t size>
    static void xorRows(std::array<unsigned char, size>& rows, const unsigned char* table)
    {
        for (std::size_t i = 0; i < size; ++i)
            rows[i] = static_cast<unsigned char>(table[i] ^ (i >= 16 ? table[i - 16] : 0));
    }
};

const Tables& tables()
{
    static const Tables built;
    return built;
}

// Whether the 16 bytes at `p` are all printable ASCII (0x20–0x7E), the bulk of most text.
bool printable16(const unsigned char* p)
{
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Signed compares: bytes from 0x80 on are negative, so below 0x20.
    const __m128i ok = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x1F)),
                                     _mm_cmplt_epi8(v, _mm_set1_epi8(0x7F)));
    return _mm_movemask_epi8(ok) == 0xFFFF;
#else
    for (int i = 0; i < 16; ++i)
        if (p[i] < 0x20 || p[i] >= 0x7F)
            return false;
    return true;
#endif
}

#if defined(OSTRANE_UTF8_BLOCKS)

#define OSTRANE_AVX512_TARGET                                                                      \
    __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,popcnt")))
#define OSTRANE_AVX2_TARGET __attribute__((target("avx2,popcnt")))

OSTRANE_AVX512_TARGET __m512i bytes64(int byte)
{
    return _mm512_set1_epi8(static_cast<char>(byte));
}

// Converts the bytes from `in` 64 at a time while each block holds only printable ASCII, tab,
// LF, CR, characters U+0080–U+00FF and U+2500–U+25BF of code page 437 and the start of a
// character cut by its end; stops before any other block, which the caller reads one
// character at a time, or when fewer than 66 bytes are left (each block reads two bytes past
// its end).
OSTRANE_AVX512_TARGET void convertAvx512(const Tables& table, unsigned char* p, std::size_t count,
                                         std::size_t& readTo, std::size_t& writtenTo)
{
    // Copies: the bytes written through `p` might otherwise be them.
    std::size_t in = readTo;
    std::size_t out = writtenTo;
    const __m512i latin0 = _mm512_load_si512(table.latin.data());
    const __m512i latin1 = _mm512_load_si512(table.latin.data() + 64);
    const __m512i box0 = _mm512_load_si512(table.box.data());
    const __m512i box1 = _mm512_load_si512(table.box.data() + 64);
    const __m512i box2 = _mm512_load_si512(table.box.data() + 128);
    const __m512i low6 = bytes64(0x3F);
    while (count - in >= 66) {
        const __m512i v = _mm512_loadu_si512(p + in);
        const __m512i v1 = _mm512_loadu_si512(p + in + 1);
        const __m512i v2 = _mm512_loadu_si512(p + in + 2);
        const __mmask64 ascii = (_mm512_cmpge_epu8_mask(v, bytes64(0x20))
                                 & _mm512_cmplt_epu8_mask(v, bytes64(0x7F)))
            | _mm512_cmpeq_epi8_mask(v, bytes64('\t')) | _mm512_cmpeq_epi8_mask(v, bytes64('\n'))
            | _mm512_cmpeq_epi8_mask(v, bytes64('\r'));
        const __mmask64 continuation = _mm512_cmpge_epu8_mask(v, bytes64(0x80))
            & _mm512_cmplt_epu8_mask(v, bytes64(0xC0));
        const __mmask64 lead2 = _mm512_cmpge_epu8_mask(v, bytes64(0xC2))
            & _mm512_cmplt_epu8_mask(v, bytes64(0xE0));
        const __mmask64 lead3 = _mm512_cmpeq_epi8_mask(v, bytes64(0xE2));
        // Each byte starts a character or is a continuation byte its lead asks for, and no
        // other is. The block starts at a character's start, as bit 0 is never asked for.
        if ((ascii | continuation | lead2 | lead3) != ~__mmask64{0}
            || continuation != ((lead2 | lead3) << 1 | lead3 << 2))
            break;
        const __mmask64 latin = _mm512_cmpeq_epi8_mask(v, bytes64(0xC2))
            | _mm512_cmpeq_epi8_mask(v, bytes64(0xC3));
        const __mmask64 box = lead3 & _mm512_cmpge_epu8_mask(v1, bytes64(0x94))
            & _mm512_cmple_epu8_mask(v1, bytes64(0x96));
        // A character cut by the block's end is read with the next block.
        const auto cut = static_cast<unsigned>((lead3 >> 62 & 1) << 1 | (lead2 | lead3) >> 63);
        const __mmask64 starts = ~continuation & (~__mmask64{0} >> cut);
        if ((starts & ~(ascii | latin | box)) != 0)
            break;
        const __m512i latinIndex = _mm512_or_si512(
            _mm512_slli_epi16(_mm512_and_si512(v, bytes64(1)), 6), _mm512_and_si512(v1, low6));
        const __m512i boxIndex = _mm512_or_si512(
            _mm512_slli_epi16(_mm512_and_si512(v1, bytes64(3)), 6), _mm512_and_si512(v2, low6));
        const __mmask64 boxHigh = _mm512_movepi8_mask(boxIndex);
        __m512i converted =
            _mm512_mask_mov_epi8(v, latin, _mm512_permutex2var_epi8(latin0, latinIndex, latin1));
        converted = _mm512_mask_mov_epi8(converted, box & ~boxHigh,
                                         _mm512_permutex2var_epi8(box0, boxIndex, box1));
        converted = _mm512_mask_permutexvar_epi8(converted, box & boxHigh, boxIndex, box2);
        // A character code page 437 lacks (or shows only as a control byte).
        if (_mm512_mask_cmpeq_epi8_mask(starts, converted, _mm512_setzero_si512()) != 0)
            break;
        const auto written = static_cast<unsigned>(__builtin_popcountll(starts));
        // Only bytes already read are written over.
        _mm512_mask_storeu_epi8(p + out,
                                written == 64 ? ~__mmask64{0} : (__mmask64{1} << written) - 1,
                                _mm512_maskz_compress_epi8(starts, converted));
        in += 64 - cut;
        out += written;
    }
    readTo = in;
    writtenTo = out;
}

OSTRANE_AVX2_TARGET __m256i bytes32(const Tables& table, int byte)
{
    return _mm256_load_si256(
        reinterpret_cast<const __m256i*>(table.splat[static_cast<unsigned char>(byte)].data()));
}

OSTRANE_AVX2_TARGET unsigned maskOf(__m256i bytes)
{
    return static_cast<unsigned>(_mm256_movemask_epi8(bytes));
}

// The bytes of a table at `index`, looked up 16 at a time: `rows` holds `count` rows of 16, each
// stored xor the row before it. Step k shuffles row k with index - 16k, which has its top bit
// set (a shuffle then gives zero) unless the index lies in row k or after it, so the steps xor
// together the rows up to the index's own and leave that row. An index with its top bit set
// gives zero; an index must not lie past the last row.
OSTRANE_AVX2_TARGET __m256i lookupRows(const Tables& table, const unsigned char* rows, int count,
                                       __m256i index)
{
    __m256i found = _mm256_setzero_si256();
    for (int row = 0; row < count; ++row) {
        const __m256i lookup = _mm256_broadcastsi128_si256(
            _mm_load_si128(reinterpret_cast<const __m128i*>(rows + 16 * row)));
        found = _mm256_xor_si256(found, _mm256_shuffle_epi8(lookup, index));
        // Saturating, so that an index below the row stays negative.
        index = _mm256_subs_epi8(index, bytes32(table, 16));
    }
    return found;
}

// As convertAvx512, 32 bytes at a time with AVX2. A character cut by a block's end is read
// with that block (its last bytes are loaded with it) and its continuation bytes are skipped by
// the next, so that each block starts 32 bytes after the one before, however it ends: the next
// block's bytes are read while this one is worked out. There is no instruction that compacts
// bytes: each quarter of the block is compacted by a byte shuffle from a table and stored as 8
// bytes, the next quarter's written over what the shuffle put past its own. Stops when fewer
// than 34 bytes are left.
OSTRANE_AVX2_TARGET void convertAvx2(const Tables& table, unsigned char* p, std::size_t count,
                                     std::size_t& readTo, std::size_t& writtenTo)
{
    // Copies: the bytes written through `p` might otherwise be them.
    std::size_t in = readTo;
    std::size_t out = writtenTo;
    // Bits 0 and 1: the block's first bytes continue a character read with the block before.
    unsigned carried = 0;
    const __m256i low6 = bytes32(table, 0x3F);
    while (count - in >= 34) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + in));
        // Signed compares: bytes from 0x80 on are negative.
        const unsigned ascii = maskOf(_mm256_or_si256(
            _mm256_and_si256(_mm256_cmpgt_epi8(v, bytes32(table, 0x1F)),
                             _mm256_cmpgt_epi8(bytes32(table, 0x7F), v)),
            _mm256_or_si256(_mm256_cmpeq_epi8(v, bytes32(table, '\t')),
                            _mm256_or_si256(_mm256_cmpeq_epi8(v, bytes32(table, '\n')),
                                            _mm256_cmpeq_epi8(v, bytes32(table, '\r'))))));
        if (ascii == ~0u) {
            if (out != in)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + out), v);
            in += 32;
            out += 32;
            continue;
        }
        const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + in + 1));
        const __m256i v2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + in + 2));
        const __m256i isContinuation = _mm256_cmpgt_epi8(bytes32(table, 0xC0), v);
        const unsigned continuation = maskOf(isContinuation);
        const unsigned lead2 = maskOf(_mm256_and_si256(_mm256_cmpgt_epi8(v, bytes32(table, 0xC1)),
                                                       _mm256_cmpgt_epi8(bytes32(table, 0xE0), v)));
        const __m256i isLead3 = _mm256_cmpeq_epi8(v, bytes32(table, 0xE2));
        const unsigned lead3 = maskOf(isLead3);
        // The continuation bytes each lead asks for, here and in the two bytes past the block.
        const std::uint64_t asked = (std::uint64_t{lead2 | lead3} << 1 | std::uint64_t{lead3} << 2)
            | carried;
        const unsigned pastContinuation = maskOf(_mm256_cmpgt_epi8(bytes32(table, 0xC0), v1)) >> 31
            | (maskOf(_mm256_cmpgt_epi8(bytes32(table, 0xC0), v2)) >> 31) << 1;
        const auto askedPast = static_cast<unsigned>(asked >> 32);
        if ((ascii | continuation | lead2 | lead3) != ~0u
            || continuation != static_cast<unsigned>(asked) || (askedPast & ~pastContinuation) != 0)
            break;
        const __m256i isLatin = _mm256_or_si256(_mm256_cmpeq_epi8(v, bytes32(table, 0xC2)),
                                                _mm256_cmpeq_epi8(v, bytes32(table, 0xC3)));
        const __m256i second = _mm256_sub_epi8(v1, bytes32(table, 0x94));
        const __m256i isBox = _mm256_and_si256(
            isLead3, _mm256_cmpeq_epi8(_mm256_min_epu8(second, bytes32(table, 2)), second));
        const unsigned latin = maskOf(isLatin);
        const unsigned box = maskOf(isBox);
        const unsigned starts = ~continuation;
        if ((starts & ~(ascii | latin | box)) != 0)
            break;
        __m256i converted = v;
        if (latin != 0) {
            const __m256i latinIndex = _mm256_sub_epi8(
                _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(v, bytes32(table, 1)), 6),
                                _mm256_and_si256(v1, low6)),
                bytes32(table, 0x20));
            converted = _mm256_blendv_epi8(
                converted, lookupRows(table, table.latinRows.data(), 6, latinIndex), isLatin);
        }
        if (box != 0) {
            const __m256i boxIndex =
                _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(v1, bytes32(table, 3)), 6),
                                _mm256_and_si256(v2, low6));
            // Indexes 0–127 in rows 0–7, 128–191 (top bit set) in rows 8–11.
            const __m256i found =
                _mm256_or_si256(lookupRows(table, table.boxRows.data(), 8, boxIndex),
                                lookupRows(table, table.boxRows.data() + 128, 4,
                                           _mm256_xor_si256(boxIndex, bytes32(table, 0x80))));
            converted = _mm256_blendv_epi8(converted, found, isBox);
        }
        if ((maskOf(_mm256_cmpeq_epi8(converted, _mm256_setzero_si256())) & starts) != 0)
            break;
        const auto quarter = [&](int k) { return table.compress[starts >> (8 * k) & 0xFF]; };
        constexpr std::uint64_t kSecondHalf = 0x0808080808080808;
        const __m256i packed = _mm256_shuffle_epi8(
            converted,
            _mm256_setr_epi64x(static_cast<long long>(quarter(0)),
                               static_cast<long long>(quarter(1) + kSecondHalf),
                               static_cast<long long>(quarter(2)),
                               static_cast<long long>(quarter(3) + kSecondHalf)));
        const __m128i front = _mm256_castsi256_si128(packed);
        const __m128i back = _mm256_extracti128_si256(packed, 1);
        // Each store ends within the block: only bytes already read are written over.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p + out), front);
        out += static_cast<unsigned>(__builtin_popcount(starts & 0xFF));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p + out), _mm_unpackhi_epi64(front, front));
        out += static_cast<unsigned>(__builtin_popcount(starts >> 8 & 0xFF));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p + out), back);
        out += static_cast<unsigned>(__builtin_popcount(starts >> 16 & 0xFF));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p + out), _mm_unpackhi_epi64(back, back));
        out += static_cast<unsigned>(__builtin_popcount(starts >> 24));
        in += 32;
        carried = askedPast;
    }
    // The bytes that continue a character already written.
    readTo = in + static_cast<unsigned>(__builtin_popcount(carried));
    writtenTo = out;
}

#endif

Utf8Conversion fastestConversion()
{
    for (const auto conversion : {Utf8Conversion::Avx512, Utf8Conversion::Avx2})
        if (utf8ConversionSupported(conversion))
            return conversion;
    return Utf8Conversion::Scalar;
}

std::atomic<Utf8Conversion>& conversionInUse()
{
    static std::atomic<Utf8Conversion> inUse{fastestConversion()};
    return inUse;
}

} // namespace

bool utf8ConversionSupported(Utf8Conversion conversion)
{
    switch (conversion) {
    case Utf8Conversion::Scalar: return true;
#if defined(OSTRANE_UTF8_BLOCKS)
    case Utf8Conversion::Avx2:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    case Utf8Conversion::Avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
            && __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2")
            && __builtin_cpu_supports("popcnt");
#else
    case Utf8Conversion::Avx2:
    case Utf8Conversion::Avx512: return false;
#endif
    }
    return false;
}

Utf8Conversion utf8Conversion()
{
    return conversionInUse().load(std::memory_order_relaxed);
}

void useUtf8Conversion(Utf8Conversion conversion)
{
    conversionInUse().store(conversion, std::memory_order_relaxed);
}

Utf8Step utf8ToCp437(char* bytes, std::size_t count, std::size_t read, std::size_t written)
{
    const Tables& table = tables();
    auto* const p = reinterpret_cast<unsigned char*>(bytes);
    Utf8Step step;
    std::size_t in = read;
    std::size_t out = written;
    const auto stop = [&](Utf8Stop why) {
        step.read = in;
        step.written = out;
        step.stop = why;
        return step;
    };
#if defined(OSTRANE_UTF8_BLOCKS)
    const Utf8Conversion conversion = utf8Conversion();
    const std::size_t block = conversion == Utf8Conversion::Avx512 ? 64
        : conversion == Utf8Conversion::Avx2                       ? 32
                                                                   : 0;
    // After a block the block conversion stopped at, its bytes are read one character at a time.
    std::size_t blocksFrom = in;
#endif
    while (in < count) {
#if defined(OSTRANE_UTF8_BLOCKS)
        if (block != 0 && in >= blocksFrom) {
            if (block == 64)
                convertAvx512(table, p, count, in, out);
            else
                convertAvx2(table, p, count, in, out);
            blocksFrom = in + block;
            continue; // it may have read to the end
        }
#endif
        const unsigned char lead = p[in];
        if (lead == 0xE2 && count - in >= 3) {
            // Box drawing, blocks, shades and the pictures: the bulk of UTF-8 text art, in runs.
            do {
                const unsigned char second = p[in + 1];
                const unsigned char third = p[in + 2];
                const unsigned char converted = table.e2[(second & 0x3F) << 6 | (third & 0x3F)];
                if ((((second ^ 0x80) | (third ^ 0x80)) & 0xC0) != 0 || converted == 0)
                    break; // read again below
                p[out++] = converted;
                in += 3;
            } while (count - in >= 3 && p[in] == 0xE2);
            if (in == count || p[in] != 0xE2 || count - in < 3)
                continue;
        } else if (lead >= 0x20 && lead < 0x7F) {
            // A run of printable ASCII, 16 bytes at a time where it is long.
            while (count - in >= 16 && printable16(p + in)) {
                if (out != in)
                    std::memmove(p + out, p + in, 16);
                in += 16;
                out += 16;
            }
            while (in < count && p[in] >= 0x20 && p[in] < 0x7F)
                p[out++] = p[in++];
            continue;
        }
        const Utf8Char c = decodeUtf8({reinterpret_cast<const char*>(p) + in, count - in});
        if (c.cut)
            return stop(Utf8Stop::Cut);
        if (c.length == 0)
            return stop(Utf8Stop::Invalid);
        const unsigned char byte = c.character < 0x800      ? table.low[c.character]
            : c.character >= 0x2000 && c.character < 0x3000 ? table.e2[c.character - 0x2000]
                                                            : 0;
        if (byte == 0) {
            step.character = c.character;
            step.length = c.length;
            return stop(Utf8Stop::Other);
        }
        p[out++] = byte;
        in += c.length;
    }
    return stop(Utf8Stop::End);
}

} // namespace ostrane
