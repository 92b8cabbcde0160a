#pragma once

#include "text/CodePage.h"
#include "text/LargeArray.h"
#include "text/WindowsText.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrane {

// The text a view shows: bytes with every line break as CR LF, the start of every line, and
// the width of the widest line. Built in one pass over a file's bytes as they are read
// (DocumentBuilder).
class Document {
public:
    // The most text a document holds; line starts are 32-bit with one bit kept for a flag.
    static constexpr std::size_t kMaxCapacity = std::size_t{1} << 30;

    Document();

    // Makes view text of a file's bytes: the text ends before the first zero byte; a CR LF
    // pair stays, a lone CR and a lone LF each become CR LF; no other byte changes. Fails with
    // the capacity message when the result is longer than `capacity` (at most kMaxCapacity).
    static Document fromFileBytes(std::string_view bytes, std::size_t capacity);

    std::string_view text() const { return {text_.data(), text_.size()}; }
    // Lines are separated by CR LF; text ending in a line break has an empty last line.
    std::size_t lineCount() const { return starts_.size(); }
    std::size_t lineStart(std::size_t line) const { return starts_[line] & kOffsetMask; }
    // The line that holds the byte at `offset` (the last line for the text's end).
    std::size_t lineOf(std::size_t offset) const;
    // The line's bytes, without its line break.
    std::string_view line(std::size_t line) const;
    bool lineHasTabs(std::size_t line) const { return (starts_[line] & kTabFlag) != 0; }
    // Columns of the widest line, a tab reaching the next multiple of 8.
    std::uint64_t width() const { return width_; }
    // The characters the text's bytes stand for.
    CodePage codePage() const { return codePage_; }

    // The offset in line `line` of the byte shown at `column`: the byte whose cell holds it,
    // the tab that covers it, or the line's length when the column lies past its end.
    std::size_t offsetAt(std::size_t line, std::uint64_t column) const;
    // The column where the byte at `offset` of line `line` is shown (the first of a tab's).
    std::uint64_t columnAt(std::size_t line, std::size_t offset) const;

private:
    friend class DocumentBuilder;

    // In a line with tabs, where the walk from a column to a byte may start: the column of
    // the byte at `offset`, which follows a tab. A line gets one at the first tab at least
    // kMarkSpacing bytes past its start or its last mark, so a byte's column is found by
    // walking fewer bytes than that from a mark; past them, up to the next mark, lies no tab.
    struct TabMark {
        std::uint32_t offset;
        std::uint64_t column;
    };
    static constexpr std::size_t kMarkSpacing = 1024;

    // The marks of line `line`, in order.
    std::pair<const TabMark*, const TabMark*> marksOf(std::size_t line) const;

    static constexpr std::uint32_t kTabFlag = std::uint32_t{1} << 31;
    static constexpr std::uint32_t kOffsetMask = kTabFlag - 1;
    static_assert(kMaxCapacity <= kOffsetMask);

    LargeArray<char> text_;
    LargeArray<std::uint32_t> starts_;
    std::vector<TabMark> marks_;
    std::uint64_t width_ = 0;
    CodePage codePage_ = CodePage::Cp437;
};

// Builds a Document from a file's bytes as they are read. A file that is UTF-8 text of code page
// 437 characters (utf8ToCp437: at least one character of more than one byte, or the byte order
// mark) becomes the code page 437 text of its characters; any other file is its own bytes, read
// as Windows-1252 when its words say it was typed on Windows (WindowsTextEvidence, gathered as
// the lines are indexed), else as code page 437 with each 0x92 between two letters as ’. The
// bytes are turned into code page 437 as they are taken, while the file may still be UTF-8; one
// that turns out not to be (rarely past its first bytes) gets its own bytes back, from what was
// written for them. The bytes are read straight into the
// text (room, then take) and widened where they lie, so each byte is copied once: the text grows
// by remapping, never by copying, and a file whose text would pass the capacity fails as soon as
// the bytes read say so.
class DocumentBuilder {
public:
    // `capacity`: the longest text accepted (at most Document::kMaxCapacity). `expectedSize`:
    // how many bytes the file says it holds, the room reserved up front.
    DocumentBuilder(std::size_t capacity, std::size_t expectedSize);

    // Where the next bytes go: at least one byte and at most `most` (> 0), to be filled and then
    // handed over with take().
    std::span<char> room(std::size_t most);
    // Takes the first `count` bytes of the room. False once a zero byte has ended the text:
    // nothing after it counts, and the rest of the file need not be read. Fails with the
    // capacity message as soon as the text passes the capacity.
    bool take(std::size_t count);
    // room() and take() for bytes that are already in memory.
    bool append(std::string_view bytes);
    // The document of every byte taken.
    Document finish();

private:
    // A new line starts at `start`, an offset in the text.
    void startLine(std::size_t start);
    // Indexes the `count` bytes at offset `base` (the text's end) and makes them the text's.
    bool scan(std::size_t base, std::size_t count);
    // Makes every lone break of the bytes taken last a CR LF pair, moving the bytes after it.
    void widenLoneBreaks(std::size_t base, std::size_t length);
    // The file is not UTF-8: puts back the file's own bytes for the text up to `converted`,
    // written by utf8ToCp437, followed by the bytes [rawFrom, rawEnd) as read, and starts the
    // index afresh. Returns the bytes to scan from offset 0.
    std::size_t restoreFileBytes(std::size_t converted, std::size_t rawFrom, std::size_t rawEnd);

    enum class Utf8 { Undecided, Converting, Refused };

    Document doc_;
    std::size_t capacity_;
    std::size_t expected_;     // the size the file said it had
    std::size_t taken_ = 0;    // the file's bytes taken so far
    std::uint64_t column_ = 0; // the column reached, at the end of the bytes taken so far
    std::size_t markFrom_ = 0; // where the current line's last tab mark, or its start, is
    bool pendingCr_ = false;   // the last byte taken was a CR: a break, with or without LF
    bool ended_ = false;
    // Undecided while every byte taken is ASCII that stays as it is.
    Utf8 utf8_ = Utf8::Undecided;
    bool bom_ = false;      // the byte order mark was dropped
    bool fileStart_ = true; // no character of the file read yet
    // The bytes at the text's end that begin a character whose end is still to be read.
    std::size_t partial_ = 0;
    // In the bytes taken last, the position just past each lone CR or LF (0: the CR that ended
    // the bytes before them).
    std::vector<std::uint32_t> loneBreaks_;
    WindowsTextEvidence windowsText_; // of the file's own bytes
};

// Where a tab at column `column` sends the next character.
constexpr std::uint64_t nextTabStop(std::uint64_t column)
{
    return (column / 8 + 1) * 8;
}

} // namespace ostrane
