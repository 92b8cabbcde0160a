// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include "text/AnsiGraphics.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ostrane::ansi {

// A control of the cursor in ANSI art (ESC, CR, LF, TAB or the end-of-file byte) as the screen's
// quick way takes it: a colour sequence or a move forward, with its effect, or anything else,
// which the screen's general way reads. Written whole by the finder, so without initializers.
struct Control {
    enum Kind : std::uint8_t {
        kOther,
        kQuick,    // ESC [ with digits and ';', and 'm' or 'C'
        kPieceEnd, // none: the end of a piece's list
    };
    // What the sequence does, the same at each of its uses.
    struct Effect {
        GraphicsChange change; // of a colour sequence
        std::uint16_t blanks;  // the cells a move forward passes over
        std::uint8_t length;   // of a quick sequence, in bytes
        Kind kind;
    };
    std::uint32_t at; // from the piece's start
    Effect effect;
};

// Controls in memory taken only as it is written, and grown as they come: art has a control
// every 12 bytes or so, and may have one a byte.
struct ControlList {
    std::unique_ptr<Control[]> controls;
    std::size_t capacity = 0;

    // Room for `more` controls after the first `written`, which are kept.
    void makeRoom(std::size_t written, std::size_t more);
};

// The effects of the short sequences that the screen's quick way carries out, by the sequence's
// bytes. A picture uses a few dozen of them over and over (art has a sequence every 7 to 12
// bytes, nearly all with 7 bytes of parameters or fewer), so each is read once, not at each of
// its thousands of uses.
class ShortSequences {
public:
    // The effect of the sequence at `p`, ESC [ and `length` (at most 7) bytes of parameters;
    // 10 bytes at `p` are read.
    Control::Effect effectOf(const unsigned char* p, unsigned length);

private:
    static constexpr unsigned kBits = 10;
    static constexpr std::size_t kEntries = std::size_t{1} << kBits;
    struct alignas(16) Entry {
        std::uint64_t key = 0; // 0: none yet
        Control::Effect effect = {{}, 0, 0, Control::kOther};
    };
    std::array<Entry, kEntries> entries_;
    std::size_t used_ = 0;
};

// Finds the controls of pieces, one thread's: the sequences it has read are its own.
class ControlFinder {
public:
    // The controls at [from, to) of `bytes`, both multiples of 64, into `list`.
    void find(const unsigned char* bytes, std::size_t from, std::size_t to, ControlList& list);

private:
    ShortSequences sequences_;
};

// The controls in the bytes of ANSI art, in pieces of kPiece bytes. Each piece's list ends with a
// kPieceEnd at the piece's end, or past it where a quick sequence begun in it ends, so that the
// run of glyphs after the last control goes on in the next piece. Finding them takes as long as
// the screen takes to carry them out: in large art, two other threads find them a few pieces
// ahead of the screen, which finds a piece itself when none has taken it yet.
class Controls {
public:
    static constexpr std::size_t kPiece = std::size_t{64} << 10;

    Controls(const unsigned char* bytes, std::size_t size);
    ~Controls();
    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;

    // Controls are found before this, a multiple of 64; the bytes from it on are the general
    // way's. From a control before it, 32 bytes may be read.
    std::size_t end() const { return end_; }
    // The list of piece `piece` (below end() / kPiece, rounded up); those of the pieces before
    // it are given up.
    const Control* piece(std::size_t piece);

private:
    static constexpr std::size_t kSlots = 6;
    // A cache line each, as each is written by its own thread.
    struct alignas(64) Slot {
        ControlList list;
        std::atomic<std::size_t> holds{0}; // the piece it holds, plus one
    };
    Slot& slotOf(std::size_t piece) { return slots_[threaded_ ? piece % kSlots : 0]; }
    void find(ControlFinder& finder, std::size_t piece, ControlList& list);
    void work();

    const unsigned char* bytes_;
    std::size_t end_;
    std::size_t pieces_;
    bool threaded_;
    std::array<Slot, kSlots> slots_;
    ControlFinder finder_; // the screen's own, in its frame: small art takes no memory for it
    // The next piece that no thread has taken to find.
    alignas(64) std::atomic<std::size_t> untaken_{0};
    // The pieces before this are given up, and their slots free.
    alignas(64) std::atomic<std::size_t> givenUp_{0};
    // Held while a slot is filled, so that a thread whose piece was given up as it found it
    // leaves the slot alone.
    std::mutex filling_;
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

} // namespace ostrane::ansi
