// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/AnsiArt.h"

#include "text/AnsiControls.h"
#include "text/AnsiGraphics.h"
#include "text/ArtColours.h"
#include "text/Failure.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ostrane {

namespace {

using namespace ansi;

// An escape sequence ESC [ parameters final, ECMA-48's form that ANSI.SYS reads.
struct Sequence {
    unsigned char final = 0;  // 0 for a sequence cut by the file's end or by a byte foreign to it
    bool privateMode = false; // parameters starting with < = > ?, which ANSI.SYS has none of
    std::size_t count = 0;    // parameters given, at most kMaxParameters kept
    static constexpr std::size_t kMaxParameters = 16;
    std::array<std::uint16_t, kMaxParameters> parameters; // the first `count` are set

    // The parameter `i`, or `otherwise` when missing or 0.
    std::uint32_t operator()(std::size_t i, std::uint32_t otherwise) const
    {
        return i < count && parameters[i] != 0 ? parameters[i] : otherwise;
    }
};

// Reads the sequence at `at` (an ESC) into `s` and gives its length in bytes, 0 when no ESC [
// begins one there. A byte that cannot be in a sequence cuts it before that byte. Called for
// every sequence of the art, so it fills the caller's `s` rather than returning a copy.
std::size_t readSequence(std::string_view bytes, std::size_t at, Sequence& s)
{
    if (at + 1 >= bytes.size() || bytes[at + 1] != '[')
        return 0;
    const auto* const p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = at + 2;
    std::uint32_t value = 0;
    std::size_t count = 0;
    bool started = false;
    s.final = 0;
    s.privateMode = i < size && p[i] >= '<' && p[i] <= '?';
    for (; i < size; ++i) {
        const unsigned char byte = p[i];
        if (byte >= '0' && byte <= '9') {
            value = std::min(value * 10 + (byte - '0'), kMaxParameter);
            started = true;
        } else if (byte == ';') {
            if (count < Sequence::kMaxParameters)
                s.parameters[count] = static_cast<std::uint16_t>(value);
            ++count;
            value = 0;
            started = true;
        } else if (byte >= 0x3A && byte <= 0x3F) {
            started = true; // private markers and sub-parameters: kept in the length only
        } else if (byte >= 0x20 && byte <= 0x2F) {
            // intermediate bytes
        } else if (byte >= 0x40 && byte <= 0x7E) {
            if (started) {
                if (count < Sequence::kMaxParameters)
                    s.parameters[count] = static_cast<std::uint16_t>(value);
                ++count;
            }
            s.count = std::min(count, Sequence::kMaxParameters);
            s.final = byte;
            return i + 1 - at;
        } else {
            break;
        }
    }
    return i - at;
}

bool movesCursor(unsigned char final)
{
    switch (final) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'H':
    case 'f':
    case 's':
    case 'u': return true;
    default: return false;
    }
}

bool colours(unsigned char final)
{
    return final == 'm' || final == 'J' || final == 'K';
}

// The colours that `graphics` give a cell. Bold brightens whichever colour ends as the
// foreground; blink, with iCE colours, the background.
CellColours penOf(Graphics graphics, bool iceColours)
{
    const bool bold = graphics & kBold, reverse = graphics & kReverse;
    const auto foreground = static_cast<std::uint8_t>(graphics & 0xF);
    const auto background = static_cast<std::uint8_t>(graphics >> kBackgroundShift & 0xF);
    const std::uint8_t front = reverse ? background : foreground;
    const std::uint8_t back = reverse ? foreground : background;
    std::uint8_t fg, bg;
    if (front == kDefaultColour)
        fg = reverse ? (bold ? 8 : 0) : (bold ? kSchemeBrightText : kSchemeText);
    else
        fg = static_cast<std::uint8_t>(front + (bold ? 8 : 0));
    const bool bright = (graphics & kBlink) && iceColours;
    if (back == kDefaultColour)
        bg = reverse ? (bright ? 15 : 7) : (bright ? 8 : kSchemeBackground);
    else
        bg = static_cast<std::uint8_t>(back + (bright ? 8 : 0));
    return cellColours(fg, bg);
}

// Writes `count` cells of the bytes at `from`, zero bytes as blanks as DOS shows them, in `pen`.
void putGlyphs(char* bytes, CellColours* colours, const unsigned char* from, std::size_t count,
               CellColours pen)
{
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = from[i] == 0 ? ' ' : static_cast<char>(from[i]);
    std::fill_n(colours, count, pen);
}

// Writes `count` blanks in `blank`'s colours.
void putBlanks(char* bytes, CellColours* colours, std::size_t count, CellColours blank)
{
    std::memset(bytes, ' ', count);
    std::fill_n(colours, count, blank);
}

// Writes 16 cells of the bytes at `from`, zero bytes as blanks as DOS shows them, and of
// `colours`, of which the caller keeps only the first few.
void put16(char* bytes, CellColours* colours, const unsigned char* from, CellColours pen)
{
#if defined(__SSE2__)
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i zeros = _mm_cmpeq_epi8(in, _mm_setzero_si128());
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes),
                     _mm_or_si128(in, _mm_and_si128(zeros, _mm_set1_epi8(' '))));
    const __m128i pens = _mm_set1_epi16(static_cast<short>(pen));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(colours), pens);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(colours + 8), pens);
#else
    putGlyphs(bytes, colours, from, 16, pen);
#endif
}

// Where the screen's quick way is: in the bytes, in their controls and in the store.
struct QuickCursor {
    const unsigned char* in;   // the next byte
    const unsigned char* base; // the start of the piece whose controls these are
    const Control* control;    // the next control, in the bytes at or after `in`
    char* out;                 // the next cell, at the end of the store's last row
    CellColours* outColours;   // its colours
    char* rowEnd;              // the row's end, where the cursor wraps, or the store's room
    std::size_t passed;        // cells that moves forward passed over after `out`
    Graphics graphics;
};

// What stopped the quick way.
enum class QuickStop {
    kFull,     // the next run does not fit in the row
    kPieceEnd, // the controls of the piece are all carried out
    kOther,    // the next control is one for run()
};

// Carries out the runs of glyphs, the colour sequences and the moves forward from `cursor` on,
// until something else comes. Kept apart from the screen, so that all it works with stays in
// registers.
QuickStop runQuickly(QuickCursor& cursor, const CellColours* pens, bool wraps)
{
    const unsigned char* in = cursor.in;
    const unsigned char* const base = cursor.base;
    const Control* control = cursor.control;
    char* out = cursor.out;
    CellColours* outColours = cursor.outColours;
    char* const rowEnd = cursor.rowEnd;
    // Written as blanks before the glyphs after them only: a move at a row's end leaves the
    // row as it was.
    std::size_t passed = cursor.passed;
    Graphics graphics = cursor.graphics;
    QuickStop stop;
    for (;;) {
        const unsigned char* const next = base + control->at;
        std::size_t count = static_cast<std::size_t>(next - in);
        if (count > static_cast<std::size_t>(rowEnd - out) - passed) {
            stop = QuickStop::kFull;
            break;
        }
        // The blanks that moves passed over, when glyphs follow; as a mask, since a branch
        // would be hard to foretell.
        const std::size_t blanks = passed & (std::size_t{0} - (count != 0));
        // 16 at once when they fit, whatever of them is kept: a constant count is a few stores.
        if (blanks > 16)
            putBlanks(out, outColours, blanks, kDefaultColours);
        else
            putBlanks(out, outColours, 16, kDefaultColours);
        out += blanks;
        outColours += blanks;
        passed -= blanks;
        const CellColours pen = pens[graphics];
        for (; count > 16; count -= 16, in += 16, out += 16, outColours += 16)
            put16(out, outColours, in, pen);
        put16(out, outColours, in, pen);
        out += count;
        outColours += count;
        in = next;
        const Control::Effect& effect = control->effect;
        if (effect.kind != Control::kQuick) {
            stop = effect.kind == Control::kPieceEnd ? QuickStop::kPieceEnd : QuickStop::kOther;
            break;
        }
        // A move from a full row's end wraps first, which run() does, as it does all moves in
        // a row that does not wrap here.
        if ((effect.blanks != 0) & ((out + passed == rowEnd) | !wraps)) {
            stop = QuickStop::kOther;
            break;
        }
        graphics = changeGraphics(graphics, effect.change);
        // A move forward stops at the row's end.
        passed = std::min(passed + effect.blanks, static_cast<std::size_t>(rowEnd - out));
        in += effect.length;
        ++control;
    }
    cursor = {in, base, control, out, outColours, rowEnd, passed, graphics};
    return stop;
}

// Where a row's cells lie in the screen's store. A row the picture never reached is absent,
// which the rows written around it show as an empty line; an empty row that was written stays.
struct Row {
    static constexpr std::size_t kAbsent = SIZE_MAX;
    std::size_t at = kAbsent;
    std::uint32_t length = 0; // cells written
    std::uint32_t room = 0;   // cells it may grow to where it lies
    bool absent() const { return at == kAbsent; }
};

// The rows of a screen by number, up to the last one present, in blocks made when a row in
// them is written: the rows that a move far down passes over cost nothing.
class Rows {
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Row& find(std::size_t row) const
    {
        static constexpr Row kAbsent;
        const Block* block = blocks_[row / kBlock].get();
        return block ? (*block)[row % kBlock] : kAbsent;
    }
    Row& make(std::size_t row)
    {
        std::unique_ptr<Block>& block = blocks_[row / kBlock];
        if (!block)
            block = std::make_unique<Block>();
        return (*block)[row % kBlock];
    }
    // The first row from `row` on that may be present (that lies in a block), or `row` past
    // the last.
    std::size_t nextInBlock(std::size_t row) const
    {
        while (row < size_ && !blocks_[row / kBlock])
            row = (row / kBlock + 1) * kBlock;
        return row;
    }
    void growTo(std::size_t size)
    {
        blocks_.resize((size + kBlock - 1) / kBlock);
        size_ = size;
    }
    // Drops the absent rows at the end.
    void trim()
    {
        while (size_ > 0 && find(size_ - 1).absent())
            size_ = blocks_[(size_ - 1) / kBlock] ? size_ - 1 : (size_ - 1) / kBlock * kBlock;
        blocks_.resize((size_ + kBlock - 1) / kBlock);
    }

private:
    static constexpr std::size_t kBlock = 1024;
    using Block = std::array<Row, kBlock>;
    std::vector<std::unique_ptr<Block>> blocks_;
    std::size_t size_ = 0;
};

// The ANSI.SYS screen, as tall as the picture needs: a cursor, a pen, and the rows written.
//
// The cells of all rows lie in one store, a row's cells side by side. A row is written mostly
// in one go, cursor moves aside, and while it is the store's last it grows in place; a row that
// must grow elsewhere moves to the store's end with room to spare. What rows leave behind is
// given back once it passes what they hold. A new row below the others starts past room for
// the line breaks before it, so that rows written in order already lie where the text has
// them, and the text is made in the store itself.
class Screen {
public:
    Screen(std::size_t width, bool iceColours, std::size_t inputSize)
        : width_(width == 0 ? SIZE_MAX : width),
          maxCells_(Document::kMaxCapacity + std::min(inputSize, Document::kMaxCapacity))
    {
        for (std::size_t graphics = 0; graphics < kGraphicsCount; ++graphics)
            pens_[graphics] = penOf(static_cast<Graphics>(graphics), iceColours);
        // Room for a cell a byte, in address space only until written: art's sequences take
        // most of its bytes, so the store seldom grows.
        reserveStore(std::min(inputSize, maxCells_) + 16);
    }

    void run(std::string_view bytes);
    Document document(std::size_t capacity);

private:
    // Writes `count` cells from the cursor on, all on its row.
    void put(const unsigned char* bytes, std::size_t count);
    // Whether the cursor is at the end of the store's last row, where appendFrom writes.
    bool appending() const;
    std::size_t appendFrom(const unsigned char* p, std::size_t at);
    // Takes the cells up to `end` in the store into the store's last row, `row`.
    void takeCells(Row& row, std::size_t end);
    void carryOut(const Sequence& s);
    void setGraphics(const Sequence& s);
    void eraseLine(std::size_t from, std::size_t to);
    // Erases the rows from `first` up to `last`, the cursor's row left to eraseLine.
    void eraseRows(std::size_t first, std::size_t last);
    void moveTo(std::size_t row, std::size_t column);

    // The cursor's row, made present.
    Row& cursorRow();
    // Makes room for `length` cells in `row`, the cells past its length as blanks of the
    // default colours up to `length`, and makes them its own.
    void extend(Row& row, std::size_t length);
    void forget(Row& row);
    // Room for `cells` in the store, its bytes and colours alike; more than asked, so that
    // growing by a little at a time copies a bounded number of times.
    void reserveStore(std::size_t cells);
    void resizeStore(std::size_t cells);
    // The room the line breaks between the rows take in the text: two bytes each.
    std::size_t breakRoom() const;
    void compactIfWasteful();

    std::size_t width_;
    Rows rows_;
    LargeArray<char> bytes_;
    LargeArray<CellColours> colours_;
    std::size_t cells_ = 0; // the rows' lengths, summed
    std::size_t rooms_ = 0; // the rows' rooms, summed: the rest of the store is left behind
    // A screen holding more cells than the largest text, once the blanks that the rows' ends
    // lose are taken off (at most one a byte of the file), cannot become a document: it is
    // refused before it takes the memory. Rows' lengths then fit in 32 bits.
    std::size_t maxCells_;
    std::size_t row_ = 0, column_ = 0;
    std::size_t savedRow_ = 0, savedColumn_ = 0;
    Graphics graphics_ = kDefaultGraphics;
    std::array<CellColours, kGraphicsCount> pens_; // penOf each graphics
    CellColours pen_ = kDefaultColours;            // pens_[graphics_]
    Sequence sequence_;
    // The controls of the bytes that run() reads, and where appendFrom is in them: the list
    // of piece `piece_`, at its control `control_`.
    Controls* controls_ = nullptr;
    const Control* list_ = nullptr;
    std::size_t piece_ = 0, control_ = 0;
};

void Screen::run(std::string_view bytes)
{
    const auto* const p = reinterpret_cast<const unsigned char*>(bytes.data());
    Controls controls(p, bytes.size());
    controls_ = &controls;
    list_ = nullptr;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // The cursor wraps once a row is full, before anything that follows, as on DOS.
        if (column_ >= width_)
            moveTo(row_ + 1, 0);
        if (appending()) {
            // It stops short of the end, at a byte it leaves to the switch below.
            at = appendFrom(p, at);
            if (column_ >= width_)
                moveTo(row_ + 1, 0);
        }
        switch (p[at]) {
        case '\n': moveTo(row_ + 1, 0); break;
        case '\r': column_ = 0; break;
        case '\t': column_ = std::min<std::size_t>(nextTabStop(column_), width_); break;
        case kEndOfFile: return;
        case kEscape:
            // An escape that begins no sequence is not drawn either, nor a cut sequence.
            if (const std::size_t length = readSequence(bytes, at, sequence_); length != 0) {
                if (sequence_.final != 0)
                    carryOut(sequence_);
                at += length - 1;
            }
            break;
        default: {
            // The bytes up to the next control of the cursor or the row's end, at once.
            std::size_t end = at + 1;
            const std::size_t most = at + std::min(bytes.size() - at, width_ - column_);
            while (end < most && !kControls[p[end]])
                ++end;
            put(p + at, end - at);
            at = end - 1;
        }
        }
    }
}

bool Screen::appending() const
{
    if (row_ >= rows_.size())
        return false;
    const Row& row = rows_.find(row_);
    return !row.absent() && column_ == row.length && row.length == row.room
        && row.at + row.length == bytes_.size();
}

void Screen::takeCells(Row& row, std::size_t end)
{
    const std::size_t added = end - row.at - row.length;
    row.length = row.room = static_cast<std::uint32_t>(end - row.at);
    cells_ += added;
    rooms_ += added;
}

std::size_t Screen::appendFrom(const unsigned char* p, std::size_t at)
{
    // Most of a picture is runs of glyphs between changes of colour, written one after the
    // other from a row's end and on to new rows below, where the cursor wraps: these are
    // carried out here straight into the store, from the controls found beforehand (Controls),
    // each run's end a control's place. Runs are written 16 cells at a time, the room past the
    // row's end taking what is not kept. Everything else goes back to run().
    constexpr std::size_t kRoom = std::size_t{1} << 14;
    if (at >= controls_->end())
        return at;
    if (!list_ || at / Controls::kPiece != piece_) {
        piece_ = at / Controls::kPiece;
        list_ = controls_->piece(piece_);
        control_ = 0;
    }
    std::size_t from = piece_ * Controls::kPiece;
    while (from + list_[control_].at < at)
        ++control_;
    // Sequences carried out as one (Controls) that run() has begun: it reads the rest.
    if (control_ != 0 && from + list_[control_ - 1].at + list_[control_ - 1].effect.length > at)
        return at;
    reserveStore(bytes_.size() + kRoom);
    char* const bytes = bytes_.data();
    CellColours* const colours = colours_.data();
    Row* row = &rows_.make(row_);
    // The store's room, or all the screen may hold: the end of a row that does not wrap before
    // it, where run() goes on.
    const std::size_t storeEnd = std::min(bytes_.capacity() - 16,
                                          bytes_.size() + (maxCells_ - cells_));
    const bool wraps = width_ <= storeEnd - row->at;
    QuickCursor cursor{p + at,
                       p + from,
                       list_ + control_,
                       bytes + bytes_.size(),
                       colours + bytes_.size(),
                       bytes + (wraps ? row->at + width_ : storeEnd),
                       0,
                       graphics_};
    for (;;) {
        const QuickStop stop = runQuickly(cursor, pens_.data(), wraps);
        if (stop == QuickStop::kPieceEnd) {
            if ((piece_ + 1) * Controls::kPiece >= controls_->end())
                break;
            ++piece_;
            cursor.base += Controls::kPiece;
            cursor.control = list_ = controls_->piece(piece_);
            continue;
        }
        if (stop != QuickStop::kFull || !wraps)
            break;
        // The row filled: what fits, and the rest on a new row below it, if it is the lowest;
        // otherwise run() wraps the cursor.
        const std::size_t fit = static_cast<std::size_t>(cursor.rowEnd - cursor.out)
            - cursor.passed;
        if (fit != 0) {
            putBlanks(cursor.out, cursor.outColours, cursor.passed, kDefaultColours);
            cursor.out += cursor.passed;
            cursor.outColours += cursor.passed;
            putGlyphs(cursor.out, cursor.outColours, cursor.in, fit, pens_[cursor.graphics]);
            cursor.out += fit;
            cursor.outColours += fit;
            cursor.in += fit;
        }
        cursor.passed = static_cast<std::size_t>(cursor.rowEnd - cursor.out);
        const auto end = static_cast<std::size_t>(cursor.out - bytes);
        if (row_ + 1 != rows_.size() || row_ + 1 > Document::kMaxCapacity / 2
            || width_ + 2 > storeEnd - end)
            break;
        takeCells(*row, end);
        rows_.growTo(row_ + 2);
        ++row_;
        row = &rows_.make(row_);
        row->at = end + 2;
        cursor.out += 2;
        cursor.outColours += 2;
        cursor.rowEnd = cursor.out + width_;
        cursor.passed = 0;
    }
    control_ = static_cast<std::size_t>(cursor.control - list_);
    const auto end = static_cast<std::size_t>(cursor.out - bytes);
    takeCells(*row, end);
    resizeStore(end);
    column_ = row->length + cursor.passed;
    graphics_ = cursor.graphics;
    pen_ = pens_[cursor.graphics];
    return static_cast<std::size_t>(cursor.in - p);
}

void Screen::moveTo(std::size_t row, std::size_t column)
{
    row_ = row;
    column_ = std::min(column, width_);
}

Row& Screen::cursorRow()
{
    std::size_t breaks = 0; // the line breaks before a new row below all others
    if (row_ >= rows_.size()) {
        // Each row past the first is a line break of two bytes in the text.
        if (row_ > Document::kMaxCapacity / 2)
            throw overCapacity();
        breaks = rows_.empty() ? row_ : row_ + 1 - rows_.size();
        rows_.growTo(row_ + 1);
    }
    Row& row = rows_.make(row_);
    if (row.absent()) {
        const std::size_t at = bytes_.size() + 2 * breaks;
        resizeStore(at);
        row.at = at;
    }
    return row;
}

void Screen::extend(Row& row, std::size_t length)
{
    if (length <= row.length)
        return;
    if (cells_ + (length - row.length) > maxCells_)
        throw overCapacity();
    const bool moves = length > row.room && row.at + row.room != bytes_.size();
    if (length > row.room) {
        // The store's last row grows where it is; another moves to the store's end, with room
        // to grow as much again.
        const std::size_t room = moves
            ? std::max(length, std::min<std::size_t>(width_, std::size_t{2} * row.room))
            : length;
        const std::size_t at = moves ? bytes_.size() : row.at;
        resizeStore(std::max(bytes_.size(), at + room));
        if (moves) {
            std::memcpy(bytes_.data() + at, bytes_.data() + row.at, row.length);
            std::memcpy(colours_.data() + at, colours_.data() + row.at,
                        row.length * sizeof(CellColours));
            row.at = at;
        }
        rooms_ += room - row.room;
        row.room = static_cast<std::uint32_t>(room);
    }
    putBlanks(bytes_.data() + row.at + row.length, colours_.data() + row.at + row.length,
              length - row.length, kDefaultColours);
    cells_ += length - row.length;
    row.length = static_cast<std::uint32_t>(length);
    if (moves)
        compactIfWasteful();
}

void Screen::put(const unsigned char* bytes, std::size_t count)
{
    Row& row = cursorRow();
    const std::size_t end = column_ + count;
    extend(row, end);
    putGlyphs(bytes_.data() + row.at + column_, colours_.data() + row.at + column_, bytes, count,
              pen_);
    column_ = end;
}

void Screen::forget(Row& row)
{
    if (row.absent())
        return;
    cells_ -= row.length;
    rooms_ -= row.room;
    row = Row();
}

void Screen::reserveStore(std::size_t cells)
{
    if (cells <= bytes_.capacity())
        return;
    bytes_.reserve(std::max(cells, 2 * bytes_.capacity()));
    colours_.reserve(bytes_.capacity());
}

void Screen::resizeStore(std::size_t cells)
{
    reserveStore(cells);
    bytes_.setSize(cells);
    colours_.setSize(cells);
}

std::size_t Screen::breakRoom() const
{
    return rows_.empty() ? 0 : 2 * (rows_.size() - 1);
}

void Screen::compactIfWasteful()
{
    // What the rows left behind may reach what they hold, and a little more, before it is
    // given back: each cell is then copied a bounded number of times.
    constexpr std::size_t kSlack = std::size_t{1} << 16;
    const std::size_t kept = rooms_ + breakRoom();
    if (bytes_.size() <= 2 * kept + kSlack)
        return;
    // The rows in their order, with room for the line breaks between them.
    LargeArray<char> bytes;
    LargeArray<CellColours> colours;
    const std::size_t size = cells_ + breakRoom();
    bytes.reserve(size);
    colours.reserve(size);
    bytes.setSize(size);
    colours.setSize(size);
    std::size_t at = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (i > 0)
            at += 2;
        if (rows_.find(i).absent())
            continue;
        Row& row = rows_.make(i);
        if (row.length > 0) {
            std::memcpy(bytes.data() + at, bytes_.data() + row.at, row.length);
            std::memcpy(colours.data() + at, colours_.data() + row.at,
                        row.length * sizeof(CellColours));
        }
        row.at = at;
        row.room = row.length;
        at += row.length;
    }
    bytes_ = std::move(bytes);
    colours_ = std::move(colours);
    rooms_ = cells_;
}

void Screen::eraseLine(std::size_t from, std::size_t to)
{
    const CellColours blank = pen_;
    if (backgroundOf(blank) == kSchemeBackground) {
        if (row_ >= rows_.size() || rows_.find(row_).absent())
            return;
        Row& row = rows_.make(row_);
        to = std::min<std::size_t>(to, row.length);
        from = std::min(from, to);
        if (to == row.length) {
            cells_ -= row.length - from;
            row.length = static_cast<std::uint32_t>(from);
            return;
        }
        putBlanks(bytes_.data() + row.at + from, colours_.data() + row.at + from, to - from, blank);
        return;
    }
    // A coloured blank reaches the screen's edge, or the row's end where rows do not wrap.
    Row& row = cursorRow();
    if (to == SIZE_MAX)
        to = width_ != SIZE_MAX ? width_ : row.length;
    extend(row, to);
    if (from >= to)
        return;
    putBlanks(bytes_.data() + row.at + from, colours_.data() + row.at + from, to - from, blank);
}

void Screen::eraseRows(std::size_t first, std::size_t last)
{
    last = std::min(last, rows_.size());
    for (std::size_t i = rows_.nextInBlock(first); i < last; i = rows_.nextInBlock(i + 1))
        forget(rows_.make(i));
    rows_.trim();
    if (rows_.empty()) {
        // Nothing left to keep: the store starts again.
        resizeStore(0);
    } else {
        compactIfWasteful();
    }
}

void Screen::carryOut(const Sequence& s)
{
    if (s.privateMode)
        return;
    switch (s.final) {
    case 'm': setGraphics(s); break;
    case 'A': moveTo(row_ - std::min<std::size_t>(row_, s(0, 1)), column_); break;
    case 'B': moveTo(row_ + s(0, 1), column_); break;
    case 'C': moveTo(row_, column_ + s(0, 1)); break;
    case 'D': moveTo(row_, column_ - std::min<std::size_t>(column_, s(0, 1))); break;
    case 'H':
    case 'f': {
        const std::size_t column = s(1, 1) - 1;
        moveTo(s(0, 1) - 1, width_ == SIZE_MAX ? column : std::min(column, width_ - 1));
        break;
    }
    case 's':
        savedRow_ = row_;
        savedColumn_ = column_;
        break;
    case 'u': moveTo(savedRow_, savedColumn_); break;
    case 'J':
        switch (s(0, 0)) {
        case 0: // from the cursor to the end
            eraseLine(column_, SIZE_MAX);
            eraseRows(row_ + 1, SIZE_MAX);
            break;
        case 1: // from the start to the cursor
            eraseRows(0, row_);
            eraseLine(0, column_ + 1);
            break;
        default: // all; ANSI.SYS also takes the cursor home
            eraseRows(0, SIZE_MAX);
            moveTo(0, 0);
            break;
        }
        break;
    case 'K':
        switch (s(0, 0)) {
        case 0: eraseLine(column_, SIZE_MAX); break;
        case 1: eraseLine(0, column_ + 1); break;
        default: eraseLine(0, SIZE_MAX); break;
        }
        break;
    default: break; // not ANSI.SYS's: skipped
    }
}

void Screen::setGraphics(const Sequence& s)
{
    GraphicsChange change = changeOf(s.count != 0 ? s.parameters[0] : 0);
    for (std::size_t i = 1; i < s.count; ++i)
        change = change + changeOf(s.parameters[i]);
    graphics_ = changeGraphics(graphics_, change);
    pen_ = pens_[graphics_];
}

Document Screen::document(std::size_t capacity)
{
    capacity = std::min(capacity, Document::kMaxCapacity);
    // Each row without the default blanks at its end; and whether each lies at or past where
    // the text has it, so that the rows moved in order into the store's start make the text.
    std::size_t size = 0;
    bool inPlace = true;
    for (std::size_t line = 0; line < rows_.size(); ++line) {
        if (line > 0)
            size += 2;
        if (const Row& found = rows_.find(line); found.absent() || found.length == 0)
            continue;
        Row& row = rows_.make(line);
        std::size_t end = row.length;
        const char* bytes = bytes_.data() + row.at;
        const CellColours* colours = colours_.data() + row.at;
        while (end > 0 && bytes[end - 1] == ' '
               && backgroundOf(colours[end - 1]) == kSchemeBackground)
            --end;
        row.length = static_cast<std::uint32_t>(end);
        inPlace = inPlace && row.at >= size;
        size += end;
    }
    if (size > capacity)
        throw overCapacity();
    LargeArray<char> text;
    LargeArray<CellColours> colours;
    if (!inPlace) {
        text.reserve(size);
        colours.reserve(size);
    }
    char* const textOut = inPlace ? bytes_.data() : text.data();
    CellColours* const coloursOut = inPlace ? colours_.data() : colours.data();
    // Moving row by row towards the start, a row is written over only once it has moved.
    std::size_t out = 0;
    for (std::size_t line = 0; line < rows_.size(); ++line) {
        if (line > 0) {
            textOut[out] = '\r';
            textOut[out + 1] = '\n';
            coloursOut[out] = coloursOut[out + 1] = kDefaultColours;
            out += 2;
        }
        const Row& row = rows_.find(line);
        if (row.absent() || row.length == 0)
            continue;
        if (textOut + out != bytes_.data() + row.at) {
            std::memmove(textOut + out, bytes_.data() + row.at, row.length);
            std::memmove(coloursOut + out, colours_.data() + row.at,
                         row.length * sizeof(CellColours));
        }
        out += row.length;
    }
    if (inPlace) {
        // The room reserved past the text stays: it was never written, so it costs address
        // space only, and giving it back would cost the remapping of the whole block.
        text = std::move(bytes_);
        colours = std::move(colours_);
    }
    text.setSize(size);
    colours.setSize(size);
    return Document::fromCells(std::move(text), std::move(colours));
}

} // namespace

AnsiUse ansiUse(std::string_view bytes)
{
    AnsiUse use = AnsiUse::None;
    Sequence s;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte == kEndOfFile)
            break;
        if (byte != kEscape)
            continue;
        const std::size_t length = readSequence(bytes, at, s);
        if (length == 0)
            continue;
        at += length - 1;
        if (s.privateMode)
            continue;
        if (movesCursor(s.final))
            return AnsiUse::Moves;
        if (colours(s.final))
            use = AnsiUse::Colours;
    }
    return use;
}

std::size_t artWidth(AnsiUse use, std::size_t sauceWidth)
{
    if (sauceWidth != 0)
        return sauceWidth;
    return use == AnsiUse::Moves ? 80 : 0;
}

Document readAnsiArt(std::string_view bytes, std::size_t width, bool iceColours,
                     std::size_t capacity)
{
    Screen screen(width, iceColours, bytes.size());
    screen.run(bytes);
    return screen.document(capacity);
}

std::optional<Document> readIfAnsiArt(std::string_view bytes, std::size_t sauceWidth,
                                      bool iceColours, std::size_t capacity)
{
    const AnsiUse use = ansiUse(bytes);
    if (use == AnsiUse::None)
        return std::nullopt;
    return readAnsiArt(bytes, artWidth(use, sauceWidth), iceColours, capacity);
}

} // namespace ostrane
