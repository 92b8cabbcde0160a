// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "BenchText.h"

#include "text/CodePage.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace ostrane::bench {

namespace {

// xorshift64*: fast, and the same bytes on every machine.
class Random {
public:
    // A state of zero would stay zero through every shift and XOR, so a zero seed becomes 1.
    explicit Random(std::uint64_t seed) : state_(seed ? seed : 1) {}
    std::uint64_t next()
    {
        // The multiplication scrambles only the returned value; the state carried to the next call
        // is the plain shifted one.
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1DULL;
    }
    // Gives 0 to n - 1. `n` must be positive, since zero would divide by zero.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

// Adds one line without its line end after whatever `line` already holds, so the callers can
// gather many lines in one buffer or clear it first. Every length and byte comes from `random`, so
// changing the number or order of draws changes all the text that follows.
void appendNfoLine(std::string& line, Random& random)
{
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.:-";
    // 64 plus 0 to 16, so 64 to 80 bytes.
    const std::size_t length = 64 + static_cast<std::size_t>(random.below(17));
    const std::size_t begin = line.size();
    while (line.size() - begin < length) {
        switch (random.below(4)) {
        case 0: line.append(static_cast<std::size_t>(1 + random.below(8)), ' '); break;
        case 1:
            // The - 1 keeps the string's closing NUL out of the choice.
            for (int n = 2 + random.below(8); n > 0; --n)
                line.push_back(letters[random.below(sizeof letters - 1)]);
            line.push_back(' ');
            break;
        default:
            // Two of the four draws land here, so about half the runs are high bytes. 0xB0 plus at
            // most 0x2F stays within 0xB0 to 0xDF.
            for (int n = 3 + random.below(14); n > 0; --n)
                line.push_back(static_cast<char>(0xB0 + random.below(0x30)));
        }
    }
    // The last run may overshoot; it is cut so that the line has exactly the length drawn.
    line.resize(begin + length);
}

// Drops every CR and splits at LF. Blank lines are kept, a last line without LF still counts, and
// empty text gives no lines at all.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (const char ch : text) {
        if (ch == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (ch != '\r') {
            line.push_back(ch);
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace

void writeNfoText(const std::string& path, std::size_t size, LineEnds ends)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        throw std::runtime_error("cannot write " + path);
    // The same seed as in writeEncodedNfoText, so the files in all encodings begin with the same
    // lines.
    Random random(0x0574A9E);
    std::string chunk;
    std::size_t written = 0;
    while (written < size) {
        chunk.clear();
        // Whole lines are gathered until there are at least 64 KiB, so a chunk runs over by less
        // than one line.
        while (chunk.size() < (std::size_t{1} << 16)) {
            appendNfoLine(chunk, random);
            chunk += ends == LineEnds::CrLf ? "\r\n" : "\n";
        }
        // Only the last chunk is cut, wherever `size` falls: perhaps inside a line, or between CR
        // and LF.
        const std::size_t count = std::min(chunk.size(), size - written);
        if (std::fwrite(chunk.data(), 1, count, out) != count)
            throw std::runtime_error("cannot write " + path);
        written += count;
    }
    // Buffered bytes may reach the disk only here, so a full disk can first show as a failed
    // close.
    if (std::fclose(out) != 0)
        throw std::runtime_error("cannot write " + path);
}

namespace {

// The release-note lines with CR LF ends, each turned into bytes by `encode`, whole lines up to
// `size` bytes, then `space` repeated to make it `size`.
template <class Encode>
void writeEncodedNfoText(const std::string& path, std::size_t size, std::string_view start,
                         std::string_view space, Encode encode)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out || std::fwrite(start.data(), 1, start.size(), out) != start.size())
        throw std::runtime_error("cannot write " + path);
    Random random(0x0574A9E);
    std::string line;
    std::string encoded;
    // The byte order mark counts towards `size`.
    std::size_t written = start.size();
    for (;;) {
        line.clear();
        appendNfoLine(line, random);
        line += "\r\n";
        encode(line, encoded);
        // A line that does not fit whole is dropped, so no encoded character is split at the end.
        if (written + encoded.size() > size)
            break;
        if (std::fwrite(encoded.data(), 1, encoded.size(), out) != encoded.size())
            throw std::runtime_error("cannot write " + path);
        written += encoded.size();
    }
    // Stops when another `space` would pass `size`. UTF-16 spaces are two bytes, so `size` must be
    // even there to be filled exactly.
    for (; written + space.size() <= size; written += space.size())
        if (std::fwrite(space.data(), 1, space.size(), out) != space.size())
            throw std::runtime_error("cannot write " + path);
    if (std::fclose(out) != 0)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

void writeUtf8NfoText(const std::string& path, std::size_t size)
{
    writeEncodedNfoText(path, size, "", " ", [](const std::string& line, std::string& utf8) {
        // toUtf8 writes through a bare pointer, so the string must have its full length first.
        // This also discards the previous line's bytes.
        utf8.resize(utf8Size(line, CodePage::Cp437));
        toUtf8(line, CodePage::Cp437, utf8.data());
    });
}

void writeUtf16NfoText(const std::string& path, std::size_t size)
{
    // The length 2 is given because the space's high byte is NUL, which would otherwise end the
    // string.
    writeEncodedNfoText(path, size, "\xFF\xFE", std::string_view(" \0", 2),
                        [](const std::string& line, std::string& utf16) {
                            // The clipboard's conversion leaves out CR: each LF is put back after
                            // one.
                            std::u16string units(utf16Size(line), u' ');
                            toUtf16(line, CodePage::Cp437, units.data());
                            // The loop below appends, and the buffer still holds the line before.
                            utf16.clear();
                            for (const char16_t unit : units) {
                                // With the low byte first, a line end becomes 0D 00 0A 00.
                                if (unit == u'\n')
                                    utf16 += std::string_view("\r\0", 2);
                                utf16 += static_cast<char>(unit & 0xFF);
                                utf16 += static_cast<char>(unit >> 8);
                            }
                        });
}

// Draws rows until `size` is reached, then cuts the art to make room for the width record. `size`
// must be at least that record's 129 bytes.
std::string makeAnsiArt(int columns, std::size_t size)
{
    static constexpr unsigned char pieces[] = {0xDB, 0xDB, 0xDC, 0xDF, 0xDD, 0xDE, 0xB0,
                                               0xB1, 0xB2, 0xFE, 0xC4, 0xCD, 'a',  'Z'};
    Random random(0xA45);
    std::string art = "\x1b[0m\x1b[2J";
    while (art.size() < size) {
        int column = 0;
        while (column < columns) {
            // A new colour every few cells, bold or not; now and then blanks skipped over.
            if (random.below(8) == 0) {
                // Never moves past the edge: at column 78 of 80 the skip is at most 2.
                const int skip = std::min(columns - column, 1 + random.below(6));
                art += "\x1b[" + std::to_string(skip) + "C";
                column += skip;
                continue;
            }
            // Builds for example ESC[1;35;42m: bold, foreground 30 to 37, background 40 to 47. The
            // 0 form resets first, which ends an earlier bold.
            art += "\x1b[" + std::string(random.below(2) ? "1;" : "0;")
                + std::to_string(30 + random.below(8)) + ";" + std::to_string(40 + random.below(8))
                + "m";
            const auto piece = static_cast<char>(pieces[random.below(sizeof pieces)]);
            for (int n = 1 + random.below(6); n > 0 && column < columns; --n, ++column)
                art.push_back(piece);
        }
        // The cursor is at the edge: the next cell wraps to the next row.
    }
    // A SAUCE record gives the width, as art files' records do.
    std::string sauce = "\x1aSAUCE00" + std::string(83, ' ') + std::string(4, '\0') + "\x01\x01";
    // The width goes low byte first: 80 is 50 00, and 300 is 2C 01.
    sauce += static_cast<char>(columns & 0xFF);
    sauce += static_cast<char>(columns >> 8);
    sauce += std::string(8, '\0') + std::string(22, '\0');
    // The record must be the file's last 128 bytes, after the 0x1A that ends the art.
    art.resize(size - sauce.size());
    return art + sauce;
}

std::string makeDenseArt(int columns, int lines)
{
    // Repeated entries weight the draw: the full block has 3 chances in 29.
    static constexpr unsigned char pieces[] = {
        0xDB, 0xDB, 0xDB, 0xDC, 0xDF, 0xDD, 0xDE, 0xB0, 0xB1, 0xB2, 0xB2, // blocks, shades
        0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9, 0xC5, 0xC3, 0xB4,             // single lines
        0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC, 0xCE, 0xD5, 0xB8,             // double lines
    };
    Random random(0xB10C);
    std::string art;
    for (int line = 0; line < lines; ++line) {
        int column = 0;
        while (column < columns) {
            const auto piece = static_cast<char>(pieces[random.below(sizeof pieces)]);
            // A run stops at the right edge, so every row is exactly `columns` bytes before its CR
            // LF.
            for (int n = 1 + random.below(6); n > 0 && column < columns; --n, ++column)
                art.push_back(piece);
        }
        art += "\r\n";
    }
    return art;
}

// The two sources alternate across each row. Each must have at least one line, because the line
// number wraps by its line count.
std::string tileArt(const std::string& first, const std::string& second, int columns, int lines)
{
    const std::vector<std::string> sources[] = {splitLines(first), splitLines(second)};
    std::string art;
    for (int line = 0; line < lines; ++line) {
        std::string row;
        for (int tile = 0; static_cast<int>(row.size()) < columns; ++tile) {
            const std::vector<std::string>& source = sources[tile % 2];
            // Each tile starts further down its file, so the tiles do not line up.
            std::string piece = source[static_cast<std::size_t>(line + tile * 17) % source.size()];
            // Pads short lines and also cuts longer ones, so every tile starts at a multiple of
            // 80.
            piece.resize(80, ' ');
            row += piece;
        }
        // For 200 columns, three tiles make 240 bytes and the third is cut to 40.
        row.resize(static_cast<std::size_t>(columns));
        art += row + "\r\n";
    }
    return art;
}

} // namespace ostrane::bench
