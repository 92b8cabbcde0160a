// libFuzzer target for the text core: any bytes, handed over in pieces of any sizes, give the
// view text, line starts, width and tab columns that the plain rules give, of the file's bytes
// or, for UTF-8 text of code page 437 characters, of those characters' bytes; and a file's own
// bytes the code page that Windows text's plain rule gives (README: Fuzzing).
#include "TestFiles.h"
#include "text/Cp437.h"
#include "text/Document.h"
#include "text/Failure.h"
#include "text/Utf8ToCp437.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using ostrane::Document;
using ostrane::DocumentBuilder;
using ostrane::nextTabStop;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// The code page 437 bytes of `raw` when the file is shown as UTF-8, worked out plainly: what
// comes before its first zero byte is strict UTF-8 (no overlong forms, surrogates or cut
// characters), holds a character of several bytes or starts with the byte order mark, and each
// character is tab, LF, CR or one that code page 437 shows as a picture of its own.
std::optional<std::string> asUtf8Text(std::string_view raw)
{
    raw = raw.substr(0, raw.find('\0'));
    const bool bom = raw.substr(0, 3) == "\xEF\xBB\xBF";
    bool multiByte = bom;
    std::string cp437;
    for (std::size_t at = bom ? 3 : 0; at < raw.size();) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(raw[at + i]); };
        const unsigned char lead = byte(0);
        const std::size_t length = lead < 0x80 ? 1
            : lead >= 0xC2 && lead < 0xE0      ? 2
            : lead >= 0xE0 && lead < 0xF0      ? 3
            : lead >= 0xF0 && lead < 0xF5      ? 4
                                               : 0;
        if (length == 0 || at + length > raw.size())
            return std::nullopt;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            if ((byte(i) & 0xC0) != 0x80)
                return std::nullopt;
            c = c << 6 | (byte(i) & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < least[length] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF)
            return std::nullopt;
        unsigned char shown = 0;
        if (c == '\t' || c == '\n' || c == '\r')
            shown = static_cast<unsigned char>(c);
        else if (c >= 0x20 && c != 0x7F) {
            shown = ostrane::cp437ByteOf(c);
            if (shown == '\t' || shown == '\n' || shown == '\r')
                shown = 0;
        }
        if (shown == 0)
            return std::nullopt;
        cp437 += static_cast<char>(shown);
        multiByte = multiByte || length > 1;
        at += length;
    }
    if (!multiByte)
        return std::nullopt;
    return cp437;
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
    if (size < 3)
        return 0;
    // The first bytes choose the pieces' size, the way UTF-8 is converted (where the processor
    // lacks it, the default) and the capacity; the rest is the file.
    const std::size_t piece = 1 + data[0] % 97;
    static const ostrane::Utf8Conversion fastest = ostrane::utf8Conversion();
    const auto conversion = static_cast<ostrane::Utf8Conversion>(data[0] / 97);
    ostrane::useUtf8Conversion(ostrane::utf8ConversionSupported(conversion) ? conversion : fastest);
    const std::size_t capacity = data[1] < 128 ? Document::kMaxCapacity : data[2] * 16u;
    const std::string_view raw(reinterpret_cast<const char*>(data) + 3, size - 3);
    const std::optional<std::string> utf8Text = asUtf8Text(raw);
    ExpectedView expected = expectedViewOf(utf8Text ? *utf8Text : raw);
    const ostrane::CodePage page = utf8Text ? ostrane::CodePage::Cp437 : judged(expected.text);
    // In code page 437 text, 0x92 between two ASCII letters shows as ’, which is 0x00.
    std::string& shown = expected.text;
    for (std::size_t i = 1; page == ostrane::CodePage::Cp437 && i + 1 < shown.size(); ++i)
        if (shown[i] == '\x92' && letter(static_cast<unsigned char>(shown[i - 1]))
            && letter(static_cast<unsigned char>(shown[i + 1])))
            shown[i] = '\0';
    // The capacity holds the text shown. A file shown as UTF-8 may also be refused when its own
    // bytes pass it, since they are held before they are converted; shown, it always fits.
    const bool overCapacity = expected.text.size() > capacity;
    const bool bytesOverCapacity = expectedViewOf(raw).text.size() > capacity;

    DocumentBuilder builder(capacity, raw.size());
    Document doc;
    try {
        for (std::size_t at = 0; at < raw.size(); at += piece)
            if (!builder.append(raw.substr(at, piece)))
                break;
        doc = builder.finish();
    } catch (const ostrane::Failure&) {
        check(overCapacity || (utf8Text && bytesOverCapacity));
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
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            check(doc.columnAt(line, i) == column);
            const std::uint64_t next = bytes[i] == '\t' ? nextTabStop(column) : column + 1;
            for (std::uint64_t c = column; c < next; ++c)
                check(doc.offsetAt(line, c) == i);
            column = next;
        }
        check(doc.columnAt(line, bytes.size()) == column);
        check(doc.offsetAt(line, column) == bytes.size());
    }
    return 0;
}
