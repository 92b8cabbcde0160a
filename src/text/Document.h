// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include "text/ArtColours.h"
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

    // Makes view text of a file's bytes, as DocumentBuilder does. Fails with the capacity
    // message when the result is longer than `capacity` (at most kMaxCapacity).
    static Document fromFileBytes(std::string_view bytes, std::size_t capacity);
    // A document of coloured cells, ANSI art's: `text` holds its lines separated by CR LF and no
    // tab, `colours` the colours of each byte of `text` (those of the breaks unused).
    static Document fromCells(LargeArray<char> text, LargeArray<CellColours> colours);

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
    // Whether the bytes have colours of their own (ANSI art); plain text has none, and is
    // drawn in the scheme's.
    bool hasColours() const { return colours_.size() != 0; }
    // The colours of each byte of the text, where hasColours().
    const CellColours* colours() const { return colours_.data(); }
    // Whether `other` shows the same: the same text, code page and colours.
    bool showsSameAs(const Document& other) const;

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
    LargeArray<CellColours> colours_; // empty unless the file gives colours
    std::vector<TabMark> marks_;
    std::uint64_t width_ = 0;
    CodePage codePage_ = CodePage::Cp437;
};

// Builds a Document from a file's bytes as they are read, deciding from them which form the
// file is in (README: "Opening a file"):
// - UTF-16 with its byte order mark (FF FE or FE FF), an even number of bytes, and at least half
//   of its characters in Latin-1, punctuation or box drawing: its characters;
// - UTF-8 of characters of one code page, code page 437 or else Windows-1252 (at least one
//   character of more than one byte, or a byte order mark), with at most one damaged byte for
//   50 bytes that continue characters (each damaged byte then stands for itself, in code page
//   437 only): those characters;
// - any other file: its own bytes, read as Windows-1252 when its words say it was typed on
//   Windows (WindowsTextEvidence, gathered as the lines are indexed), else as code page 437
//   with each 0x92 between two letters as ’.
// A UTF-8 byte order mark, and FF FE in front of text that is not UTF-16, are not shown. Every
// line break becomes CR LF: CR LF stays, CR CR LF (a doubled conversion) is one break, and a
// lone CR or LF is one; a zero byte becomes a space; the trailer at the file's end (trailerOf)
// is left out.
//
// The bytes are read straight into the text (room, then take) and turned into view text where
// they lie, so each byte is copied once: the text grows by remapping, never by copying. The
// file's last bytes (kMaxTrailer), which may be its trailer, wait there unread until more
// come or the file ends; a UTF-16 file is read whole first. A file that starts as UTF-8 and
// turns out not to be (rarely past its first bytes) gets its own bytes back from what was
// written for them. A file whose text would pass the capacity fails as soon as the bytes read
// say so.
class DocumentBuilder {
public:
    // `capacity`: the longest text accepted (at most Document::kMaxCapacity). `expectedSize`:
    // how many bytes the file says it holds, the room reserved up front.
    DocumentBuilder(std::size_t capacity, std::size_t expectedSize);

    // Where the next bytes go: at least one byte and at most `most` (> 0), to be filled and then
    // handed over with take().
    std::span<char> room(std::size_t most);
    // Takes the first `count` bytes of the room. Fails with the capacity message as soon as the
    // text passes the capacity.
    void take(std::size_t count);
    // room() and take() for bytes that are already in memory.
    void append(std::string_view bytes);
    // The document of every byte taken.
    Document finish();
    // Whether the bytes read so far hold an escape byte, which may begin ANSI art's sequences
    // (the bytes read lag a little behind those taken; all are read once finished).
    bool sawEscape() const { return escape_; }

private:
    enum class Form { Undecided, Utf8, Bytes, Utf16 };

    // Reads the first `count` bytes held at the text's end (all of them at the file's end,
    // `last`), first deciding the form if it is still undecided.
    void read(std::size_t count, bool last);
    void decideForm(bool last);
    void readBytes(std::size_t base, std::size_t count, bool last);
    void readUtf8(std::size_t base, std::size_t count, bool last);
    void readUtf16(bool bigEndian);
    // The file is not UTF-8 text: puts back the file's own bytes for the text up to
    // `viewEnd` (in the document's code page up to `cp437From`, in code page 437 after it;
    // `asRead`: they are the file's bytes already), followed by the bytes [rawFrom, rawEnd) as
    // read, and reads on as bytes.
    void refuseUtf8(std::size_t viewEnd, std::size_t cp437From, std::size_t rawFrom,
                    std::size_t rawEnd, bool asRead, bool last);
    // Scans the `count` bytes of view text at offset `base`, followed by `tail` bytes still to
    // read, which move with them. A CR among the last two bytes of the file's bytes read so
    // far is not scanned until the bytes after it are.
    void scan(std::size_t base, std::size_t count, std::size_t tail);
    // Drops the first CR of each CR CR LF and widens every lone break of the bytes scanned
    // last to CR LF, moving the bytes after them.
    void rearrange(std::size_t base, std::size_t length, std::size_t tail);
    // A new line starts at `start`, an offset in the text.
    void startLine(std::size_t start);
    // Starts the text afresh, holding `held` bytes still to read.
    void restart(std::size_t held);

    Document doc_;
    std::size_t capacity_;
    std::size_t expected_;     // the size the file said it had
    std::size_t taken_ = 0;    // the file's bytes scanned so far
    std::uint64_t column_ = 0; // the column reached, at the end of the bytes scanned so far
    std::size_t markFrom_ = 0; // where the current line's last tab mark, or its start, is
    Form form_ = Form::Undecided;
    // Bytes at the text's end not read yet, as the file has them: its last ones, which may be
    // its trailer, a character that the next bytes complete, and CRs that an LF may follow.
    std::size_t held_ = 0;
    std::size_t skip_ = 0; // a byte order mark at the file's start, not shown
    // UTF-8: the bytes that continued characters read, and where the damaged bytes lie in the
    // text (those of the bytes being read: before the scan moves them).
    std::size_t continuation_ = 0;
    std::vector<std::size_t> damaged_;
    // In the bytes scanned last, the position just past each lone CR or LF, and the position of
    // the first CR of each CR CR LF.
    std::vector<std::uint32_t> loneBreaks_;
    std::vector<std::uint32_t> drops_;
    bool escape_ = false;
    WindowsTextEvidence windowsText_; // of the file's own bytes
};

// Where a tab at column `column` sends the next character.
constexpr std::uint64_t nextTabStop(std::uint64_t column)
{
    return (column / 8 + 1) * 8;
}

} // namespace ostrane
