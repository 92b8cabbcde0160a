// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/AnsiArt.h"

#include "text/ArtColours.h"
#include "text/Failure.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace ostrane {

namespace {

constexpr unsigned char kEscape = 0x1B;
constexpr unsigned char kEndOfFile = 0x1A;

// Counts and positions past this are the same to a picture, and keep the arithmetic small.
constexpr std::uint32_t kMaxParameter = 9999;

// An escape sequence ESC [ parameters final, ECMA-48's form that ANSI.SYS reads.
struct Sequence {
    std::size_t length = 0;   // bytes from the ESC; 0 when no ESC [ begins a sequence here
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

// The sequence at `at` (an ESC). A byte that cannot be in a sequence cuts it before that byte.
Sequence sequenceAt(std::string_view bytes, std::size_t at)
{
    Sequence s;
    if (at + 1 >= bytes.size() || bytes[at + 1] != '[')
        return s;
    std::size_t i = at + 2;
    std::uint32_t value = 0;
    bool started = false;
    s.privateMode = i < bytes.size() && bytes[i] >= '<' && bytes[i] <= '?';
    for (; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= '0' && byte <= '9') {
            value = std::min(value * 10 + (byte - '0'), kMaxParameter);
            started = true;
        } else if (byte == ';') {
            if (s.count < Sequence::kMaxParameters)
                s.parameters[s.count] = static_cast<std::uint16_t>(value);
            ++s.count;
            value = 0;
            started = true;
        } else if (byte >= 0x3A && byte <= 0x3F) {
            started = true; // private markers and sub-parameters: kept in the length only
        } else if (byte >= 0x20 && byte <= 0x2F) {
            // intermediate bytes
        } else if (byte >= 0x40 && byte <= 0x7E) {
            if (started) {
                if (s.count < Sequence::kMaxParameters)
                    s.parameters[s.count] = static_cast<std::uint16_t>(value);
                ++s.count;
            }
            s.count = std::min(s.count, Sequence::kMaxParameters);
            s.final = byte;
            s.length = i + 1 - at;
            return s;
        } else {
            break;
        }
    }
    Sequence cut;
    cut.length = i - at;
    return cut;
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

// A row of the picture: its cells' bytes and colours, as far as anything was written.
struct Row {
    std::string bytes;
    std::vector<CellColours> colours;
};

// The ANSI.SYS screen, as tall as the picture needs: a cursor, a pen, and the rows written.
class Screen {
public:
    Screen(std::size_t width, bool iceColours)
        : width_(width == 0 ? SIZE_MAX : width),
          ice_(iceColours)
    {
    }

    void run(std::string_view bytes);
    Document document(std::size_t capacity);

private:
    // Writes `count` cells from the cursor on, all on its row.
    void put(const unsigned char* bytes, std::size_t count);
    void carryOut(const Sequence& s);
    void setGraphics(const Sequence& s);
    void eraseLine(std::size_t from, std::size_t to);
    CellColours pen() const;
    static bool isControl(unsigned char byte)
    {
        return byte == '\n' || byte == '\r' || byte == '\t' || byte == kEndOfFile
            || byte == kEscape;
    }
    void moveTo(std::size_t row, std::size_t column);

    std::size_t width_;
    bool ice_;
    std::map<std::size_t, Row> rows_; // sparse: the cursor may leave rows out
    std::size_t row_ = 0, column_ = 0;
    std::size_t savedRow_ = 0, savedColumn_ = 0;
    Row* current_ = nullptr; // rows_[row_], once looked up
    static constexpr std::uint8_t kDefault = 0xFF;
    std::uint8_t foreground_ = kDefault, background_ = kDefault; // 0-7, or the default
    bool bold_ = false, blink_ = false, reverse_ = false;
    CellColours pen_ = kDefaultColours; // pen(), kept from the last change of the graphics
};

void Screen::run(std::string_view bytes)
{
    const auto* const p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // The cursor wraps once a row is full, before anything that follows, as on DOS.
        if (column_ >= width_)
            moveTo(row_ + 1, 0);
        switch (p[at]) {
        case '\n': moveTo(row_ + 1, 0); break;
        case '\r': column_ = 0; break;
        case '\t': column_ = std::min<std::size_t>(nextTabStop(column_), width_); break;
        case kEndOfFile: return;
        case kEscape:
            // An escape that begins no sequence is not drawn either, nor a cut sequence.
            if (const Sequence s = sequenceAt(bytes, at); s.length != 0) {
                carryOut(s);
                at += s.length - 1;
            }
            break;
        default: {
            // The bytes up to the next control of the cursor or the row's end, at once.
            std::size_t end = at + 1;
            const std::size_t most = at + std::min(bytes.size() - at, width_ - column_);
            while (end < most && !isControl(p[end]))
                ++end;
            put(p + at, end - at);
            at = end - 1;
        }
        }
    }
}

CellColours Screen::pen() const
{
    // Bold brightens whichever colour ends as the foreground; blink, with iCE colours, the
    // background.
    const std::uint8_t front = reverse_ ? background_ : foreground_;
    const std::uint8_t back = reverse_ ? foreground_ : background_;
    std::uint8_t fg, bg;
    if (front == kDefault)
        fg = reverse_ ? (bold_ ? 8 : 0) : (bold_ ? kSchemeBrightText : kSchemeText);
    else
        fg = static_cast<std::uint8_t>(front + (bold_ ? 8 : 0));
    const bool bright = blink_ && ice_;
    if (back == kDefault)
        bg = reverse_ ? (bright ? 15 : 7) : (bright ? 8 : kSchemeBackground);
    else
        bg = static_cast<std::uint8_t>(back + (bright ? 8 : 0));
    return cellColours(fg, bg);
}

void Screen::moveTo(std::size_t row, std::size_t column)
{
    if (row != row_)
        current_ = nullptr;
    row_ = row;
    column_ = std::min(column, width_);
}

void Screen::put(const unsigned char* bytes, std::size_t count)
{
    if (!current_)
        current_ = &rows_[row_];
    Row& row = *current_;
    const std::size_t end = column_ + count;
    if (row.bytes.size() < end) {
        row.bytes.resize(end, ' ');
        row.colours.resize(end, kDefaultColours);
    }
    char* into = row.bytes.data() + column_;
    for (std::size_t i = 0; i < count; ++i)
        into[i] = bytes[i] == 0 ? ' ' : static_cast<char>(bytes[i]); // DOS shows 0 as a blank
    std::fill_n(row.colours.data() + column_, count, pen_);
    column_ = end;
}

void Screen::eraseLine(std::size_t from, std::size_t to)
{
    const auto found = rows_.find(row_);
    const CellColours blank = pen_;
    if (backgroundOf(blank) == kSchemeBackground) {
        if (found == rows_.end())
            return;
        Row& row = found->second;
        to = std::min(to, row.bytes.size());
        if (to == row.bytes.size()) {
            row.bytes.resize(std::min(from, to));
            row.colours.resize(row.bytes.size());
            return;
        }
        std::fill(row.bytes.begin() + static_cast<std::ptrdiff_t>(std::min(from, to)),
                  row.bytes.begin() + static_cast<std::ptrdiff_t>(to), ' ');
        std::fill(row.colours.begin() + static_cast<std::ptrdiff_t>(std::min(from, to)),
                  row.colours.begin() + static_cast<std::ptrdiff_t>(to), blank);
        return;
    }
    // A coloured blank reaches the screen's edge, or the row's end where rows do not wrap.
    Row& row = rows_[row_];
    if (to == SIZE_MAX)
        to = width_ != SIZE_MAX ? width_ : row.bytes.size();
    if (row.bytes.size() < to) {
        row.bytes.resize(to, ' ');
        row.colours.resize(to, kDefaultColours);
    }
    for (std::size_t i = std::min(from, to); i < to; ++i) {
        row.bytes[i] = ' ';
        row.colours[i] = blank;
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
            rows_.erase(rows_.upper_bound(row_), rows_.end());
            break;
        case 1: // from the start to the cursor
            rows_.erase(rows_.begin(), rows_.lower_bound(row_));
            eraseLine(0, column_ + 1);
            break;
        default: // all; ANSI.SYS also takes the cursor home
            rows_.clear();
            moveTo(0, 0);
            break;
        }
        current_ = nullptr;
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
    for (std::size_t i = 0; i < std::max<std::size_t>(s.count, 1); ++i) {
        const std::uint32_t p = i < s.count ? s.parameters[i] : 0;
        if (p >= 30 && p <= 37)
            foreground_ = static_cast<std::uint8_t>(p - 30);
        else if (p >= 40 && p <= 47)
            background_ = static_cast<std::uint8_t>(p - 40);
        else
            switch (p) {
            case 0:
                foreground_ = background_ = kDefault;
                bold_ = blink_ = reverse_ = false;
                break;
            case 1: bold_ = true; break;
            case 5: blink_ = true; break;
            case 7: reverse_ = true; break;
            case 22: bold_ = false; break;
            case 25: blink_ = false; break;
            case 27: reverse_ = false; break;
            case 39: foreground_ = kDefault; break;
            case 49: background_ = kDefault; break;
            default: break;
            }
    }
    pen_ = pen();
}

Document Screen::document(std::size_t capacity)
{
    capacity = std::min(capacity, Document::kMaxCapacity);
    // Each row without the default blanks at its end.
    std::size_t size = 0;
    for (auto& [at, row] : rows_) {
        std::size_t end = row.bytes.size();
        while (end > 0 && row.bytes[end - 1] == ' '
               && backgroundOf(row.colours[end - 1]) == kSchemeBackground)
            --end;
        row.bytes.resize(end);
        size += end;
    }
    const std::size_t lines = rows_.empty() ? 1 : rows_.rbegin()->first + 1;
    if (lines - 1 > capacity / 2 || size > capacity - 2 * (lines - 1))
        throw overCapacity();
    size += 2 * (lines - 1);
    LargeArray<char> text;
    LargeArray<CellColours> colours;
    text.reserve(size);
    colours.reserve(size);
    text.setSize(size);
    colours.setSize(size);
    std::size_t out = 0;
    std::size_t line = 0;
    const auto breakLine = [&] {
        text[out] = '\r';
        text[out + 1] = '\n';
        colours[out] = colours[out + 1] = kDefaultColours;
        out += 2;
        ++line;
    };
    for (const auto& [at, row] : rows_) {
        while (line < at)
            breakLine();
        std::copy(row.bytes.begin(), row.bytes.end(), text.data() + out);
        std::copy(row.colours.begin(),
                  row.colours.begin() + static_cast<std::ptrdiff_t>(row.bytes.size()),
                  colours.data() + out);
        out += row.bytes.size();
    }
    return Document::fromCells(std::move(text), std::move(colours));
}

} // namespace

AnsiUse ansiUse(std::string_view bytes)
{
    AnsiUse use = AnsiUse::None;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte == kEndOfFile)
            break;
        if (byte != kEscape)
            continue;
        const Sequence s = sequenceAt(bytes, at);
        if (s.length == 0)
            continue;
        at += s.length - 1;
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
    Screen screen(width, iceColours);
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
