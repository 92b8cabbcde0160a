// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/AnsiControls.h"

#include <bit>
#include <cstring>
#include <sched.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ostrane::ansi {

namespace {

// The bytes of the 64 at `p` that act on the cursor, a bit for each.
[[gnu::always_inline]] inline std::uint64_t controlsAt(const unsigned char* p)
{
    std::uint64_t controls = 0;
#if defined(__SSE2__)
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
        const __m128i found =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(kEscape)),
                                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kEndOfFile))),
                         _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')),
                                                   _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))),
                                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t'))));
        controls |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(found))}
            << (16 * part);
    }
#else
    for (int i = 0; i < 64; ++i)
        controls |= std::uint64_t{kControls[p[i]]} << i;
#endif
    return controls;
}

// The digits and ';' that begin a sequence's parameters, after its ESC and '[' (at `p`), up to
// 14: what at most 16 bytes at `p` hold before another byte.
#if defined(__SSE2__)
unsigned parameterLength(const unsigned char* p)
{
    // '0'-'9' and ';' are 0x30-0x39 and 0x3B; ':' (0x3A), the one between, starts a
    // sub-parameter, which only the screen's general way reads.
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    const __m128i digits = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(9)), offset);
    const __m128i numbers = _mm_or_si128(digits, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(';')));
    const auto others = static_cast<unsigned>(~_mm_movemask_epi8(numbers)) >> 2;
    return static_cast<unsigned>(__builtin_ctz(others | 1U << 14));
}
#else
unsigned parameterLength(const unsigned char* p)
{
    unsigned length = 0;
    while (length < 14 && ((p[length + 2] >= '0' && p[length + 2] <= '9') || p[length + 2] == ';'))
        ++length;
    return length;
}
#endif

using Effect = Control::Effect;

constexpr Effect kNoEffect{{}, 0, 0, Control::kOther};

// The effect of the sequence at `p`, ESC [ and `length` bytes of parameters, as the screen's
// general way reads it; none but for a colour sequence or a move forward. Kept out of the
// finder's loop, as it is seldom called.
[[gnu::noinline]] Effect readEffect(const unsigned char* p, unsigned length)
{
    if (length > 13)
        return kNoEffect;
    const unsigned char final = p[2 + length];
    if (final != 'm' && final != 'C')
        return kNoEffect;
    Effect effect{{}, 0, static_cast<std::uint8_t>(length + 3), Control::kQuick};
    std::uint32_t value = 0;
    bool first = true;
    for (unsigned i = 0; i <= length; ++i) {
        if (i < length && p[2 + i] != ';') {
            value = std::min(value * 10 + (p[2 + i] - '0'), kMaxParameter);
            continue;
        }
        if (final == 'm')
            effect.change = effect.change + changeOf(value);
        else if (first)
            effect.blanks = static_cast<std::uint16_t>(std::max<std::uint32_t>(value, 1));
        first = false;
        value = 0;
    }
    return effect;
}

// Sequences one right after the other, with no glyph between, are carried out as one:
// their changes of colour in turn, and the move forward of one of them (a move after
// another may wrap first, so two stay apart). Only within a piece, whose list shows where
// each joined one ends. Whether `next` joined `effect`.
bool mergeInto(Effect& effect, const Effect& next)
{
    if ((effect.blanks != 0 && next.blanks != 0) || effect.length + next.length > 0xFF)
        return false;
    effect.change = effect.change + next.change;
    effect.blanks = static_cast<std::uint16_t>(effect.blanks + next.blanks);
    effect.length = static_cast<std::uint8_t>(effect.length + next.length);
    return true;
}

} // namespace

// Inline: it is part of the finder's loop.
inline Effect ShortSequences::effectOf(const unsigned char* p, unsigned length)
{
    // The key: the parameters and the byte after them, which say all of the effect.
    std::uint64_t key;
    std::memcpy(&key, p + 2, sizeof key);
    if constexpr (std::endian::native == std::endian::big)
        key = __builtin_bswap64(key);
    key &= ~std::uint64_t{0} >> (56 - 8 * length);
    // Open addressing: a sequence, once read, stays until the table is half full. A key of
    // 0 (ESC [ NUL) finds an empty entry, whose effect is none, as it is.
    for (std::size_t at = key * 0x9E3779B97F4A7C15 >> (64 - kBits);; at = (at + 1) % kEntries) {
        Entry& entry = entries_[at];
        if (entry.key == key)
            return entry.effect;
        if (entry.key == 0) {
            if (used_ == kEntries / 2) {
                entries_.fill(Entry());
                used_ = 0;
                continue;
            }
            ++used_;
            entry.key = key;
            entry.effect = readEffect(p, length);
            return entry.effect;
        }
    }
}

void ControlList::makeRoom(std::size_t written, std::size_t more)
{
    if (capacity - written >= more)
        return;
    capacity = std::max(2 * capacity, written + more);
    auto grown = std::make_unique_for_overwrite<Control[]>(capacity);
    if (written != 0)
        std::memcpy(grown.get(), controls.get(), written * sizeof(Control));
    controls = std::move(grown);
}

void ControlFinder::find(const unsigned char* bytes, std::size_t from, std::size_t to,
                         ControlList& list)
{
    // Room for a piece as art usually has it, then for each 64 bytes and the piece's end.
    list.makeRoom(0, (to - from) / 8 + 65);
    Control* out = list.controls.get();
    std::size_t after = from; // the end of the last quick sequence
    for (std::size_t word = from; word < to; word += 64) {
        if (list.capacity - static_cast<std::size_t>(out - list.controls.get()) < 65) {
            const auto written = static_cast<std::size_t>(out - list.controls.get());
            list.makeRoom(written, 65);
            out = list.controls.get() + written;
        }
        for (std::uint64_t controls = controlsAt(bytes + word); controls != 0;
             controls &= controls - 1) {
            const std::size_t at = word + static_cast<std::size_t>(__builtin_ctzll(controls));
            const unsigned char* const sequence = bytes + at;
            out->at = static_cast<std::uint32_t>(at - from);
            out->effect = kNoEffect;
            if (sequence[0] == kEscape && sequence[1] == '[') {
                const unsigned length = parameterLength(sequence);
                const Effect effect = length <= 7 ? sequences_.effectOf(sequence, length)
                                                  : readEffect(sequence, length);
                if (effect.kind == Control::kQuick) {
                    if (at == after && out != list.controls.get() && at + effect.length <= to
                        && mergeInto(out[-1].effect, effect)) {
                        after += effect.length;
                        continue;
                    }
                    after = at + effect.length;
                }
                out->effect = effect;
            }
            ++out;
        }
    }
    out->at = static_cast<std::uint32_t>(std::max(to, after) - from);
    out->effect = {{}, 0, 0, Control::kPieceEnd};
}

namespace {

// Art this large is worth the threads' start.
constexpr std::size_t kThreadedFrom = std::size_t{1} << 20;
constexpr std::size_t kThreads = 2;

// The processors this process may run on.
std::size_t processors()
{
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    return static_cast<std::size_t>(CPU_COUNT(&set));
}

} // namespace

Controls::Controls(const unsigned char* bytes, std::size_t size)
    : bytes_(bytes),
      end_(size >= 32 ? (size - 32) / 64 * 64 : 0),
      pieces_((end_ + kPiece - 1) / kPiece),
      // The screen carries out the controls on a thread of its own: threads beyond it find
      // them, into slots that the screen takes in turn. Without them, one slot serves.
      threaded_(end_ >= kThreadedFrom && processors() > kThreads)
{
    if (threaded_)
        for (std::size_t thread = 0; thread < kThreads; ++thread)
            threads_.emplace_back([this] { work(); });
}

Controls::~Controls()
{
    stop_.store(true);
    givenUp_.fetch_add(1);
    givenUp_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void Controls::find(ControlFinder& finder, std::size_t piece, ControlList& list)
{
    finder.find(bytes_, piece * kPiece, std::min(end_, (piece + 1) * kPiece), list);
}

void Controls::work()
{
    const auto finder = std::make_unique<ControlFinder>();
    // Found into a list of this thread's, then swapped into the slot: the slot's cache line,
    // which the screen reads as it waits, is written once.
    ControlList spare;
    for (;;) {
        // The next piece, once its slot is free (once the piece it held is given up): taken
        // only then, so that the screen never waits for a thread that waits.
        std::size_t piece = untaken_.load();
        if (piece >= pieces_)
            return;
        const std::size_t givenUp = givenUp_.load(std::memory_order_acquire);
        if (stop_.load())
            return;
        if (piece >= givenUp + kSlots) {
            givenUp_.wait(givenUp);
            continue;
        }
        if (!untaken_.compare_exchange_weak(piece, piece + 1))
            continue;
        find(*finder, piece, spare);
        Slot& slot = slotOf(piece);
        {
            const std::lock_guard filling(filling_);
            if (piece < givenUp_.load(std::memory_order_relaxed))
                continue;
            std::swap(slot.list, spare);
            slot.holds.store(piece + 1, std::memory_order_release);
        }
        slot.holds.notify_all();
    }
}

const Control* Controls::piece(std::size_t piece)
{
    if (piece > givenUp_.load(std::memory_order_relaxed)) {
        givenUp_.store(piece, std::memory_order_release);
        if (threaded_)
            givenUp_.notify_all();
    }
    Slot& slot = slotOf(piece);
    if (slot.holds.load(std::memory_order_acquire) == piece + 1)
        return slot.list.controls.get();
    // Unless a thread has taken it (and those before it, given up), the screen finds it.
    for (std::size_t untaken = untaken_.load(); untaken <= piece;) {
        if (untaken_.compare_exchange_weak(untaken, piece + 1)) {
            const std::lock_guard filling(filling_);
            find(finder_, piece, slot.list);
            slot.holds.store(piece + 1, std::memory_order_relaxed);
            return slot.list.controls.get();
        }
    }
    for (std::size_t holds; (holds = slot.holds.load(std::memory_order_acquire)) != piece + 1;)
        slot.holds.wait(holds);
    return slot.list.controls.get();
}

} // namespace ostrane::ansi
