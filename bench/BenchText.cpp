#include "BenchText.h"

#include "text/CodePage.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace ostrane::bench {

namespace {

// xorshift64*: fast, and the same bytes on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed ? seed : 1) {}
    std::uint64_t next()
    {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1DULL;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

void appendNfoLine(std::string& line, Random& random)
{
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.:-";
    const std::size_t length = 64 + static_cast<std::size_t>(random.below(17));
    const std::size_t begin = line.size();
    while (line.size() - begin < length) {
        switch (random.below(4)) {
        case 0: line.append(static_cast<std::size_t>(1 + random.below(8)), ' '); break;
        case 1:
            for (int n = 2 + random.below(8); n > 0; --n)
                line.push_back(letters[random.below(sizeof letters - 1)]);
            line.push_back(' ');
            break;
        default:
            for (int n = 3 + random.below(14); n > 0; --n)
                line.push_back(static_cast<char>(0xB0 + random.below(0x30)));
        }
    }
    line.resize(begin + length);
}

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
    Random random(0x0574A9E);
    std::string chunk;
    std::size_t written = 0;
    while (written < size) {
        chunk.clear();
        while (chunk.size() < (std::size_t{1} << 16)) {
            appendNfoLine(chunk, random);
            chunk += ends == LineEnds::CrLf ? "\r\n" : "\n";
        }
        const std::size_t count = std::min(chunk.size(), size - written);
        if (std::fwrite(chunk.data(), 1, count, out) != count)
            throw std::runtime_error("cannot write " + path);
        written += count;
    }
    if (std::fclose(out) != 0)
        throw std::runtime_error("cannot write " + path);
}

void writeUtf8NfoText(const std::string& path, std::size_t size)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        throw std::runtime_error("cannot write " + path);
    Random random(0x0574A9E);
    std::string line;
    std::string utf8;
    std::size_t written = 0;
    for (;;) {
        line.clear();
        appendNfoLine(line, random);
        line += "\r\n";
        utf8.resize(utf8Size(line, CodePage::Cp437));
        toUtf8(line, CodePage::Cp437, utf8.data());
        if (written + utf8.size() > size)
            break;
        if (std::fwrite(utf8.data(), 1, utf8.size(), out) != utf8.size())
            throw std::runtime_error("cannot write " + path);
        written += utf8.size();
    }
    const std::string spaces(size - written, ' ');
    if (std::fwrite(spaces.data(), 1, spaces.size(), out) != spaces.size() || std::fclose(out) != 0)
        throw std::runtime_error("cannot write " + path);
}

std::string makeDenseArt(int columns, int lines)
{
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
            for (int n = 1 + random.below(6); n > 0 && column < columns; --n, ++column)
                art.push_back(piece);
        }
        art += "\r\n";
    }
    return art;
}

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
            piece.resize(80, ' ');
            row += piece;
        }
        row.resize(static_cast<std::size_t>(columns));
        art += row + "\r\n";
    }
    return art;
}

} // namespace ostrane::bench
