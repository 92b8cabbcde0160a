#pragma once

#include "text/LargeMemory.h"
#include "text/TextBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ostrane {

// The text a view shows: bytes with every line break as CR LF, the start of every line, and
// the width of the widest line. Built in one pass over the bytes read from a file.
class Document {
public:
    // The most text a document holds; line starts are 32-bit with one bit kept for a flag.
    static constexpr std::size_t kMaxCapacity = std::size_t{1} << 30;

    Document();

    // Makes view text of a file's bytes: the text ends before the first zero byte; a CR LF
    // pair stays, a lone CR and a lone LF each become CR LF; no other byte changes. Fails with
    // the capacity message when the result is longer than `capacity` (at most kMaxCapacity).
    static Document fromFileBytes(TextBuffer bytes, std::size_t capacity);

    std::string_view text() const { return bytes_.view(); }
    // Lines are separated by CR LF; text ending in a line break has an empty last line.
    std::size_t lineCount() const { return starts_.size(); }
    std::size_t lineStart(std::size_t line) const { return starts_[line] & kOffsetMask; }
    // The line's bytes, without its line break.
    std::string_view line(std::size_t line) const;
    bool lineHasTabs(std::size_t line) const { return (starts_[line] & kTabFlag) != 0; }
    // Columns of the widest line, a tab reaching the next multiple of 8.
    std::uint64_t width() const { return width_; }

    // The offset in line `line` of the byte shown at `column`: the byte whose cell holds it,
    // the tab that covers it, or the line's length when the column lies past its end.
    std::size_t offsetAt(std::size_t line, std::uint64_t column) const;

private:
    struct Scan {
        std::size_t end;     // where the text ends: the first zero byte, or the end of the bytes
        std::size_t lone;    // lone CRs and LFs, each of which grows by one byte to CR LF
        std::uint64_t width; // columns of the widest line
    };

    // Finds the line starts (as they will be once every break is CR LF) and the text's end.
    Scan scanLines(std::string_view bytes);
    // Turns the lone breaks of the first `rawEnd` bytes of `text` into CR LF, in place; `text`
    // has room for `lone` more bytes.
    void widenLoneBreaks(char* text, std::size_t rawEnd, std::size_t lone) const;

    static constexpr std::uint32_t kTabFlag = std::uint32_t{1} << 31;
    static constexpr std::uint32_t kOffsetMask = kTabFlag - 1;
    static_assert(kMaxCapacity <= kOffsetMask);

    TextBuffer bytes_;
    std::vector<std::uint32_t, LargeAllocator<std::uint32_t>> starts_;
    std::uint64_t width_ = 0;
};

// Where a tab at column `column` sends the next character.
constexpr std::uint64_t nextTabStop(std::uint64_t column)
{
    return (column / 8 + 1) * 8;
}

} // namespace ostrane
