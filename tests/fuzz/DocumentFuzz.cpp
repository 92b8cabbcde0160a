// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

// libFuzzer target for the text core: any bytes, handed over in pieces of any sizes, give the
// view text, code page, line starts, width and tab columns that the plain rules give, worked
// out here with a decoder of the fuzzer's own: the file's bytes, or the characters of a UTF-16
// or UTF-8 file; and a file's own bytes the code page that Windows text's plain rule gives
// (README: Fuzzing).
#include "TestFiles.h"
#include "text/CodePage.h"
#include "text/Document.h"
#include "text/Failure.h"
#include "text/Sauce.h"
#include "text/Utf8ToCp437.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using ostrane::CodePage;
using ostrane::Document;
using ostrane::DocumentBuilder;
using ostrane::nextTabStop;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// The byte of view text for `c` in `page`, -1 when none, found by trying every byte once.
int viewByte(CodePage page, char32_t c)
{
    if (c == '\t' || c == '\n' || c == '\r')
        return static_cast<int>(c);
    if (c < 0x20 || c == 0x7F)
        return -1;
    static const auto bytes = [] {
        std::array<std::map<char32_t, int>, 2> found;
        for (const CodePage page : {CodePage::Cp437, CodePage::Windows1252})
            for (int b = 0; b < 256; ++b)
                if (b != '\t' && b != '\n' && b != '\r')
                    found[static_cast<int>(page)]
                         [ostrane::unicodeOf(page, static_cast<unsigned char>(b))] = b;
        return found;
    }();
    const auto& of = bytes[static_cast<int>(page)];
    const auto at = of.find(c);
    return at == of.end() ? -1 : at->second;
}

struct Reading {
    std::string bytes; // view text before the line breaks are made CR LF
    CodePage page = CodePage::Cp437;
    bool zeroIsFileByte = false; // a zero byte among `bytes` is the file's, a blank
};

// UTF-16 with its mark, even and text-like: each character in the code page that lacks the
// fewest (code page 437 first), '?' where it lacks one.
std::optional<Reading> asUtf16(std::string_view raw)
{
    const bool big = raw.starts_with("\xFE\xFF");
    if ((!big && !raw.starts_with("\xFF\xFE")) || raw.size() % 2 != 0)
        return std::nullopt;
    std::vector<char32_t> units;
    std::size_t textLike = 0;
    for (std::size_t i = 2; i < raw.size(); i += 2) {
        const auto a = static_cast<unsigned char>(raw[i]);
        const auto b = static_cast<unsigned char>(raw[i + 1]);
        const char32_t unit = big ? char32_t(a) << 8 | b : char32_t(b) << 8 | a;
        // The first 64 KiB tell.
        if (i < 2 + (64 << 10))
            textLike += unit < 0x100 || (unit >= 0x2000 && unit < 0x2600);
        units.push_back(unit);
    }
    if (textLike * 2 < std::min<std::size_t>(units.size(), 32 << 10))
        return std::nullopt;
    std::vector<char32_t> characters;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size()
            && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            characters.push_back(0x10000 + ((units[i] - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            characters.push_back(units[i]);
        }
    }
    const auto byteIn = [](CodePage page, char32_t c) {
        const bool control = (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
        return c == 0 ? int{' '} : control ? int(c) : viewByte(page, c);
    };
    std::size_t lacking[2] = {};
    for (const char32_t c : characters)
        for (const CodePage page : {CodePage::Cp437, CodePage::Windows1252})
            lacking[static_cast<int>(page)] += byteIn(page, c) < 0;
    Reading reading;
    reading.page = lacking[0] > lacking[1] ? CodePage::Windows1252 : CodePage::Cp437;
    for (const char32_t c : characters) {
        const int byte = byteIn(reading.page, c);
        reading.bytes += static_cast<char>(byte < 0 ? '?' : byte);
    }
    return reading;
}

// UTF-8, strictly decoded here, with at most one damaged byte (each its own glyph, in code page
// 437 only) for 50 bytes that continue characters, and none past the 16th while fewer; every
// character in code page 437, or else every one in Windows-1252.
std::optional<Reading> asUtf8(std::string_view raw, bool bom)
{
    std::vector<std::pair<char32_t, bool>> read; // characters, and whether damaged bytes
    std::size_t continuation = 0;
    std::size_t damaged = 0;
    for (std::size_t at = 0; at < raw.size();) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(raw[at + i]); };
        const unsigned char lead = byte(0);
        const std::size_t length = lead < 0x80 ? 1
            : lead >= 0xC2 && lead < 0xE0      ? 2
            : lead >= 0xE0 && lead < 0xF0      ? 3
            : lead >= 0xF0 && lead < 0xF5      ? 4
                                               : 0;
        bool valid = length != 0 && at + length <= raw.size();
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; valid && i < length; ++i) {
            valid = (byte(i) & 0xC0) == 0x80;
            c = c << 6 | (byte(i) & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && c >= least[length] && (c < 0xD800 || c >= 0xE000) && c <= 0x10FFFF;
        if (!valid) {
            if (damaged >= 16 && (damaged + 1) * 50 > continuation)
                return std::nullopt;
            ++damaged;
            read.emplace_back(lead, true);
            ++at;
            continue;
        }
        read.emplace_back(c, false);
        continuation += length - 1;
        at += length;
    }
    if (damaged * 50 > continuation || (continuation == 0 && !bom))
        return std::nullopt;
    for (const CodePage page : {CodePage::Cp437, CodePage::Windows1252}) {
        if (page == CodePage::Windows1252 && damaged > 0)
            break;
        Reading reading;
        reading.page = page;
        bool all = true;
        for (const auto& [c, isDamaged] : read) {
            const int byte = isDamaged ? int(c) : c == 0 ? ' ' : viewByte(page, c);
            all = all && byte >= 0;
            reading.bytes += static_cast<char>(byte);
        }
        if (all)
            return reading;
    }
    return std::nullopt;
}

Reading readingOf(std::string_view raw)
{
    std::size_t trailer = ostrane::trailerOf(raw).size;
    if (raw.starts_with("\xFE\xFF") && (raw.size() - trailer) % 2 != 0 && trailer < raw.size()
        && raw[raw.size() - trailer - 1] == '\0')
        ++trailer;
    raw.remove_suffix(trailer);
    if (auto utf16 = asUtf16(raw))
        return *utf16;
    const bool bom = raw.starts_with("\xEF\xBB\xBF");
    raw.remove_prefix(bom ? 3 : raw.starts_with("\xFF\xFE") ? 2 : 0);
    if (auto utf8 = asUtf8(raw, bom))
        return *utf8;
    return {std::string(raw), CodePage::Cp437, true};
}

// The view of a reading: every line break (CR LF, CR CR LF, lone CR or LF) as CR LF.
ExpectedView viewOf(const Reading& reading)
{
    const std::string_view bytes = reading.bytes;
    ExpectedView e;
    std::uint64_t column = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char ch = bytes[i];
        if (ch == '\r' || ch == '\n') {
            const std::string_view after = bytes.substr(i + 1);
            i += ch != '\r' ? 0 : after.starts_with('\n') ? 1 : after.starts_with("\r\n") ? 2 : 0;
            e.text += "\r\n";
            e.lineStarts.push_back(e.text.size());
            e.width = std::max(e.width, column);
            column = 0;
            continue;
        }
        e.text += ch == '\0' && reading.zeroIsFileByte ? ' ' : ch;
        column = ch == '\t' ? nextTabStop(column) : column + 1;
    }
    e.width = std::max(e.width, column);
    return e;
}

// The most text the builder may hold on the way: the file's bytes with every CR and LF made
// two bytes.
std::size_t widest(std::string_view raw)
{
    std::size_t size = raw.size();
    for (const char ch : raw)
        size += ch == '\r' || ch == '\n';
    return size;
}

bool letter(unsigned char b)
{
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}

// The code page of view text of a file's own bytes, judged a byte at a time as WindowsText.h
// says: Windows' words and marks against code page 437's words and its art.
ostrane::CodePage judged(std::string_view text)
{
    const auto at = [&](std::size_t i) -> unsigned char {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; // wraps below 0
    };
    const auto high = [](unsigned char b) { return b >= 0x80; };
    const auto windowsLetter = [](unsigned char b) {
        return (b >= 0xC0 && b != 0xD7 && b != 0xF7) || b == 0x8A || b == 0x8C || b == 0x8E
            || b == 0x9A || b == 0x9C || b == 0x9E || b == 0x9F || b == 0x92;
    };
    const auto dosLetter = [](unsigned char b) {
        return (b >= 0x80 && b <= 0x9A) || (b >= 0xA0 && b <= 0xA5) || b == 0xE1;
    };
    const auto among = [](unsigned char b, std::string_view set) {
        return set.find(static_cast<char>(b)) != std::string_view::npos;
    };
    std::uint64_t windows = 0, dos = 0, apart = 0;
    const auto word = [&](std::string_view run) {
        bool w = true, d = true;
        for (const char ch : run) {
            w = w && windowsLetter(static_cast<unsigned char>(ch));
            d = d && dosLetter(static_cast<unsigned char>(ch));
        }
        windows += w && !d;
        dos += d && !w;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char b = at(i);
        if (!high(b))
            continue;
        const bool letterBefore = letter(at(i - 1)), letterAfter = letter(at(i + 1));
        const bool highBefore = high(at(i - 1)), highAfter = high(at(i + 1));
        if (!highBefore && !highAfter) {
            if (letterBefore && letterAfter && b == 0x92)
                ++windows;
            else if (letterBefore && letterAfter)
                word(text.substr(i, 1));
            else if (letterAfter)
                windows += among(b, "\x84\x91\x93");
            else if (letterBefore)
                windows += among(b, "\x92\x93\x94\x99");
            else if (among(b, "\x80\x84\x8B\x91\x92\x93\x94\x95\x96\x97\x99\x9B"))
                ++windows;
            else
                ++apart;
            continue;
        }
        apart += !letterBefore && !letterAfter;
        if (highBefore && i >= 2 && !high(at(i - 2)) && letter(at(i - 2)) && !highAfter
            && letterAfter)
            word(text.substr(i - 1, 2));
    }
    const bool settledByArt = apart >= 65536;
    return windows >= 2 && windows > dos && apart <= 4 * windows && !settledByArt
        ? ostrane::CodePage::Windows1252
        : ostrane::CodePage::Cp437;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    // The first bytes choose the pieces' size, the way UTF-8 is converted (where the processor
    // lacks it, the default), the capacity, and whether the rest is repeated into a file longer
    // than the bytes held back for a trailer; the rest is the file.
    const std::size_t piece = 1 + data[0] % 97;
    static const ostrane::Utf8Conversion fastest = ostrane::utf8Conversion();
    const auto conversion = static_cast<ostrane::Utf8Conversion>(data[0] / 97);
    ostrane::useUtf8Conversion(ostrane::utf8ConversionSupported(conversion) ? conversion : fastest);
    const std::size_t capacity = data[1] < 128 ? Document::kMaxCapacity : data[2] * 16u;
    std::string raw(reinterpret_cast<const char*>(data) + 4, size - 4);
    if (data[3] >= 128 && !raw.empty())
        while (raw.size() < 2 * ostrane::kMaxTrailer)
            raw += std::string_view(raw).substr(0, size - 4);
    const Reading reading = readingOf(raw);
    ExpectedView expected = viewOf(reading);
    const CodePage page = reading.zeroIsFileByte ? judged(expected.text) : reading.page;
    // In code page 437 text of a file's own bytes, 0x92 between two ASCII letters shows as ’,
    // which is 0x00.
    std::string& shown = expected.text;
    for (std::size_t i = 1;
         reading.zeroIsFileByte && page == CodePage::Cp437 && i + 1 < shown.size(); ++i)
        if (shown[i] == '\x92' && letter(static_cast<unsigned char>(shown[i - 1]))
            && letter(static_cast<unsigned char>(shown[i + 1])))
            shown[i] = '\0';
    // The capacity holds the text shown. The file's own bytes, held before they are read, and
    // the text read so far with them may also pass it.
    const bool overCapacity = expected.text.size() > capacity;
    const bool bytesOverCapacity = widest(raw) > capacity;

    DocumentBuilder builder(capacity, raw.size());
    Document doc;
    try {
        for (std::size_t at = 0; at < raw.size(); at += piece)
            builder.append(std::string_view(raw).substr(at, piece));
        doc = builder.finish();
    } catch (const ostrane::Failure&) {
        check(overCapacity || bytesOverCapacity);
        return 0;
    }
    check(!overCapacity);
    check(doc.codePage() == page);
    check(doc.text() == expected.text);
    check(doc.lineCount() == expected.lineStarts.size());
    check(doc.width() == expected.width);
    for (std::size_t line = 0; line < doc.lineCount(); ++line) {
        check(doc.lineStart(line) == expected.lineStarts[line]);
        const std::string_view bytes = doc.line(line);
        std::uint64_t column = 0;
        // Every byte of a short line; in a long one, which a repeated file makes, some bytes
        // spread along it, each walk being up to a tab mark's spacing long.
        const std::size_t step = bytes.size() < 4096 ? 1 : 61;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const std::uint64_t next = bytes[i] == '\t' ? nextTabStop(column) : column + 1;
            if (i % step == 0) {
                check(doc.columnAt(line, i) == column);
                for (std::uint64_t c = column; c < next; ++c)
                    check(doc.offsetAt(line, c) == i);
            }
            column = next;
        }
        check(doc.columnAt(line, bytes.size()) == column);
        check(doc.offsetAt(line, column) == bytes.size());
    }
    return 0;
}
