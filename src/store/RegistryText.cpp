// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "store/RegistryText.h"

#include "text/Trimmed.h"
#include "text/Utf8.h"

#include <map>
#include <optional>
#include <utility>

namespace ostrane {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// The registry editor exports in UTF-16 LE with this mark.
constexpr std::string_view kUtf16Bom = "\xFF\xFE";
constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
// Long hex data is folded onto continuation lines, as the registry editor does, so that a
// person can read the file.
constexpr std::size_t kFoldColumn = 76;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Folds ASCII letters only and ignores the locale: the bytes of a character such as É pass through
// unchanged, so É and é stay different names.
char folded(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i]))
            return false;
    return true;
}

// Must fold exactly as sameName() compares, or keys(), which looks names up by this form, would
// disagree with hasKey() and findValue() about which names are the same.
std::string foldedName(std::string_view name)
{
    std::string result(name);
    for (char& c : result)
        c = folded(c);
    return result;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Also the result for the '\0' that peek() gives at the end of a line, which is how the digit
    // loops stop there without a test of their own.
    return -1;
}

// One line as views into the scanned bytes, valid only while those bytes stay in place. A last
// line without a line end has an empty `end`, and its `next` is the size of the bytes.
struct PhysicalLine {
    std::string_view content; // without its line end
    std::string_view end;
    std::size_t next; // where the following line starts
};

// Lines end in LF, CR LF or a lone CR, as the text view reads them.
PhysicalLine lineAt(std::string_view bytes, std::size_t at)
{
    const std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos)
        return {bytes.substr(at), {}, bytes.size()};
    // CR LF has to be taken as one end; as two, it would yield an extra empty line and break hex
    // data that continues over lines.
    const std::size_t endSize = bytes.substr(end, 2) == "\r\n" ? 2 : 1;
    return {bytes.substr(at, end - at), bytes.substr(end, endSize), end + endSize};
}

// Reads one value entry ("name"=data), which hex data may continue over further lines ending
// in a backslash.
class ValueReader {
public:
    ValueReader(std::string_view bytes, const PhysicalLine& first) : bytes_(bytes), line_(first) {}

    // Parses from left to right and gives nothing at the first mismatch, so a half-read value
    // never gets out. It moves through the line by at_, so a reader serves for one call only.
    std::optional<RegistryValue> read()
    {
        RegistryValue value;
        skipBlanks();
        if (peek() == '@') {
            // The name stays empty, which is how the key's default value is marked; valueText()
            // turns an empty name back into "@".
            ++at_;
        } else if (!readQuoted(value.name)) {
            return std::nullopt;
        }
        skipBlanks();
        if (peek() != '=')
            return std::nullopt;
        ++at_;
        skipBlanks();
        if (peek() == '"') {
            value.type = REG_SZ;
            if (!readQuoted(value.data))
                return std::nullopt;
        } else if (takePrefix("dword:")) {
            value.type = REG_DWORD;
            if (!readDword(value.data))
                return std::nullopt;
        } else if (takePrefix("hex")) {
            if (!readHexType(value.type) || !readHexBytes(value.data))
                return std::nullopt;
            // A number may also be spelled as bytes: hex(4):0a,00,00,00 is the same value as
            // dword:0000000a. Any other length is refused here, since dwordNumber() reads four
            // bytes without checking.
            if (value.type == REG_DWORD && value.data.size() != 4)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        skipBlanks();
        // Anything left over makes the entry unreadable, a trailing comment too: "a"=dword:1 ;
        // note is kept in the file as an unknown line. After continued hex data, line_ is the last
        // line taken, so that is the line tested.
        if (at_ != line_.content.size())
            return std::nullopt;
        return value;
    }

    // The last physical line the entry took.
    const PhysicalLine& lastLine() const { return line_; }

private:
    // '\0' stands for the end of the line, but a NUL byte in the file looks the same, so code that
    // must be sure of the end asks atEnd().
    char peek() const { return at_ < line_.content.size() ? line_.content[at_] : '\0'; }
    bool atEnd() const { return at_ == line_.content.size(); }
    void skipBlanks()
    {
        while (!atEnd() && isBlank(line_.content[at_]))
            ++at_;
    }

    bool takePrefix(std::string_view prefix)
    {
        // at_ never passes the end of the content, so the subtraction cannot wrap. Case is
        // ignored, so DWORD: and Hex: are read too.
        if (line_.content.size() - at_ < prefix.size()
            || !sameName(line_.content.substr(at_, prefix.size()), prefix))
            return false;
        at_ += prefix.size();
        return true;
    }

    // A double-quoted string with the format's two escapes, \\ and \".
    bool readQuoted(std::string& into)
    {
        if (peek() != '"')
            return false;
        ++at_;
        while (!atEnd()) {
            const char c = line_.content[at_++];
            if (c == '"')
                return true;
            if (c == '\\') {
                // A backslash before any other character makes the whole string unreadable instead
                // of being kept as it is, so a path typed with single backslashes, "C:\dir", is
                // not taken as a value.
                if (atEnd() || (peek() != '\\' && peek() != '"'))
                    return false;
                into += line_.content[at_++];
            } else {
                into += c;
            }
        }
        return false;
    }

    // One to eight hex digits.
    bool readNumber(std::uint32_t& number)
    {
        number = 0;
        std::size_t digits = 0;
        // Takes every digit before judging their count. With nine or more, the top bits are
        // shifted out of the unsigned number, which does no harm because the count then refuses
        // it.
        for (int d; (d = hexDigit(peek())) >= 0; ++at_, ++digits)
            number = number << 4 | static_cast<std::uint32_t>(d);
        return digits >= 1 && digits <= 8;
    }

    bool readDword(std::string& into)
    {
        std::uint32_t number;
        if (!readNumber(number))
            return false;
        into = dwordData(number);
        return true;
    }

    // After "hex": ":" for binary data, or "(N):" for a value of type N.
    bool readHexType(std::uint32_t& type)
    {
        type = REG_BINARY;
        if (peek() == '(') {
            ++at_;
            if (!readNumber(type) || peek() != ')')
                return false;
            ++at_;
        }
        if (peek() != ':')
            return false;
        ++at_;
        return true;
    }

    // Comma-separated bytes of one or two hex digits; after a comma, a backslash at the end of
    // the line continues the list on the next one.
    bool readHexBytes(std::string& into)
    {
        // An empty list is valid: valueText() writes a value without data as "hex:" or "hex(N):",
        // and this has to read it back.
        skipBlanks();
        if (atEnd())
            return true;
        for (;;) {
            const int high = hexDigit(peek());
            if (high < 0)
                return false;
            ++at_;
            int byte = high;
            // A second digit is optional: "a" gives 0x0a and "a1" gives 0xa1. A third one fails
            // below, where a comma or the end of the line is expected.
            if (const int low = hexDigit(peek()); low >= 0) {
                byte = high << 4 | low;
                ++at_;
            }
            into += static_cast<char>(byte);
            skipBlanks();
            if (atEnd())
                return true;
            if (peek() != ',')
                return false;
            ++at_;
            skipBlanks();
            if (peek() == '\\') {
                ++at_;
                skipBlanks();
                // Only blanks may follow the backslash, and there must be a next line. A comma
                // with no byte after it is refused as well: the loop goes round and finds no
                // digit.
                if (!atEnd() || line_.next == bytes_.size())
                    return false;
                // Moves the reader on to the next physical line. lastLine() then reports that
                // line, and indexed() uses it to count all the lines as one entry.
                line_ = lineAt(bytes_, line_.next);
                at_ = 0;
                skipBlanks();
            }
        }
    }

    std::string_view bytes_;
    PhysicalLine line_;
    std::size_t at_ = 0;
};

bool fitsOneLine(std::string_view text)
{
    return text.find('\n') == std::string_view::npos;
}

std::string quoted(std::string_view text)
{
    std::string result = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"')
            result += '\\';
        result += c;
    }
    return result + '"';
}

// Writes at least `width` digits and never cuts a number short: 10 with width 2 gives "0a", 0x123
// with width 1 gives "123". The loop runs once even for 0, which gives "0".
std::string hexNumber(std::uint32_t number, int width)
{
    constexpr char kDigits[] = "0123456789abcdef";
    std::string digits;
    do {
        digits.insert(digits.begin(), kDigits[number & 0xF]);
        number >>= 4;
    } while (number != 0);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

bool isWellFormedUtf8(std::string_view text);

// The entry's text, without its final line end; `lineEnd` goes inside folded hex data. In a
// UTF-16 file a text is written as such only when it is UTF-8, which is how the file holds it.
std::string valueText(const RegistryValue& value, std::string_view lineEnd, bool utf16)
{
    std::string text = value.name.empty() ? "@" : quoted(value.name);
    text += '=';
    if (value.type == REG_SZ && fitsOneLine(value.data) && (!utf16 || isWellFormedUtf8(value.data)))
        return text + quoted(value.data);
    // Always eight digits: the number 10 becomes dword:0000000a.
    if (value.type == REG_DWORD && value.data.size() == 4)
        return text + "dword:" + hexNumber(dwordNumber(value.data), 8);
    // Anything else, a text with a line break included, as its bytes.
    text += value.type == REG_BINARY ? "hex:" : "hex(" + hexNumber(value.type, 1) + "):";
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < value.data.size(); ++i) {
        text += hexNumber(static_cast<unsigned char>(value.data[i]), 2);
        // Leaves before the comma, since readHexBytes() refuses a list that ends in one.
        if (i + 1 == value.data.size())
            break;
        text += ',';
        // Each byte adds three characters. After "data"=hex: (11 characters), the 22nd byte brings
        // the line to 77, so it folds there; each further line, with its two spaces, holds 25
        // bytes. The fold comes after a comma, the only place where the reader accepts a
        // backslash.
        if (text.size() - lineStart >= kFoldColumn) {
            text += '\\';
            text += lineEnd;
            lineStart = text.size();
            text += "  ";
        }
    }
    return text;
}

// Well-formed UTF-16 LE as UTF-8; nothing for anything else (an odd length, a lone surrogate),
// which is then kept as bytes.
std::optional<std::string> utf8FromUtf16(std::string_view bytes)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    const auto unit = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])
                                          | static_cast<unsigned char>(bytes[i + 1]) << 8);
    };
    std::string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        std::uint32_t c = unit(i);
        // A low surrogate is valid only after a high one, and that case consumes it below, so one
        // met here stands alone.
        if (c >= 0xDC00 && c <= 0xDFFF)
            return std::nullopt;
        if (c >= 0xD800 && c <= 0xDBFF) {
            // The size is tested first, because unit(i + 2) reads two more bytes.
            if (i + 4 > bytes.size() || unit(i + 2) < 0xDC00 || unit(i + 2) > 0xDFFF)
                return std::nullopt;
            // Joins the pair's two ten-bit halves: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra step of i skips the second unit.
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        }
        char utf8[4];
        text.append(utf8, encodeUtf8(c, utf8));
    }
    return text;
}

// Low byte first. Characters from U+10000 up are split into a surrogate pair: for U+1F600, 0xF600
// remains after the subtraction, which gives 0x3D and 0x200, so D83D DE00.
void appendUtf16(std::string& out, std::uint32_t c)
{
    const auto unit = [&](std::uint32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    if (c < 0x10000) {
        unit(c);
    } else {
        unit(0xD800 + ((c - 0x10000) >> 10));
        unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
}

bool isWellFormedUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = decodeUtf8(text.substr(i)).length;
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// UTF-8 as UTF-16 LE: the exact inverse of utf8FromUtf16; a byte that is not part of a
// well-formed character becomes U+FFFD.
std::string utf16FromUtf8(std::string_view text)
{
    std::string out;
    // Enough for any input: a UTF-8 byte, well-formed or not, leads to at most two bytes of
    // UTF-16.
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = decodeUtf8(text.substr(i));
        appendUtf16(out, c.length ? c.character : 0xFFFD);
        // A malformed byte has length 0; stepping over it by one keeps the loop moving and picks
        // up again at the next byte.
        i += c.length ? c.length : 1;
    }
    return out;
}

bool writablePath(std::string_view path)
{
    return !path.empty() && path.front() != '-' && fitsOneLine(path);
}

} // namespace

std::string dwordData(std::uint32_t number)
{
    // Lowest byte first, whatever the machine's own byte order: 258 (0x102) becomes 02 01 00 00.
    std::string data;
    for (int shift = 0; shift < 32; shift += 8)
        data += static_cast<char>(number >> shift & 0xFF);
    return data;
}

// Needs at least four bytes and does not check. Both the parser and setValue() refuse a REG_DWORD
// of another length, which is what keeps this rule.
std::uint32_t dwordNumber(std::string_view data)
{
    std::uint32_t number = 0;
    for (std::size_t i = 4; i-- > 0;)
        number = number << 8 | static_cast<unsigned char>(data[i]);
    return number;
}

RegistryText RegistryText::parse(std::string_view bytes)
{
    // If the conversion fails, the bytes go on below as they are, mark included and with bom_ left
    // empty. damagedUtf16() recognises exactly this state, and write() gives the same bytes back.
    if (bytes.substr(0, kUtf16Bom.size()) == kUtf16Bom) {
        if (std::optional<std::string> text = utf8FromUtf16(bytes.substr(kUtf16Bom.size())))
            return indexed(std::string(kUtf16Bom), std::move(*text));
    }
    const bool bom = bytes.substr(0, kBom.size()) == kBom;
    if (bom)
        bytes.remove_prefix(kBom.size());
    return indexed(bom ? std::string(kBom) : std::string(), std::string(bytes));
}

// Goes through the text once and records each line by its offsets, not by views, so the index
// stays right when the object is copied or moved. Every byte falls within a recorded line or its
// line end; write() uses the text itself and needs no index.
RegistryText RegistryText::indexed(std::string bom, std::string text)
{
    RegistryText file;
    file.bom_ = std::move(bom);
    file.text_ = std::move(text);
    const std::string_view bytes = file.text_;
    std::size_t section = kNoSection;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const PhysicalLine first = lineAt(bytes, at);
        Kind kind = Kind::Other;
        PhysicalLine last = first;
        const std::string_view content = trimmed(first.content);
        if (!content.empty() && content.front() == '[') {
            // A line that opens a section but names no key ends the one before it: the values
            // under it belong to no key that is read.
            section = kNoSection;
            const bool closed = content.size() >= 2 && content.back() == ']';
            const std::string_view path = closed ? content.substr(1, content.size() - 2) : "";
            if (writablePath(path)) {
                kind = Kind::Key;
                // The index this line is about to get: key lines are never merged into the one
                // before, so it is certain to be appended below.
                section = file.lines_.size();
            }
        } else if (section != kNoSection && !content.empty()
                   && (content.front() == '"' || content.front() == '@')) {
            ValueReader reader(bytes, first);
            // When the entry cannot be read, `last` stays the first line, so only that line is
            // passed over and the following ones are judged on their own.
            if (reader.read()) {
                kind = Kind::Value;
                last = reader.lastLine();
            }
        }
        // The first line decides the style of added lines, even in a file that mixes them. Without
        // any line end there, the default LF stays.
        if (at == 0 && !first.end.empty())
            file.newLineEnd_ = first.end;
        // A key line itself belongs to no section. This lets setValue() see the next key line as
        // the end of the section it walks through.
        const std::size_t lineSection = kind == Kind::Key ? kNoSection : section;
        // Both pointers lie in the same text, so their difference is an offset. For folded hex
        // data it takes in all the lines between, but not the final line end.
        const auto textEnd = static_cast<std::size_t>(last.content.data() - bytes.data())
            + last.content.size();
        const auto endSize = static_cast<std::uint8_t>(last.end.size());
        Line* previous = file.lines_.empty() ? nullptr : &file.lines_.back();
        if (kind == Kind::Other && previous && previous->kind == Kind::Other
            && previous->section == lineSection) {
            // Lines that mean nothing to the store are one stretch of bytes.
            previous->length = textEnd - previous->begin;
            previous->endSize = endSize;
        } else {
            file.lines_.push_back({at, textEnd - at, lineSection, endSize, kind});
        }
        at = last.next;
    }
    return file;
}

std::string RegistryText::write() const
{
    return bom_ == kUtf16Bom ? bom_ + utf16FromUtf8(text_) : bom_ + text_;
}

std::string_view RegistryText::textOf(const Line& line) const
{
    return std::string_view(text_).substr(line.begin, line.length);
}

// Only for the index of a key line, where the brackets are known to be there. The result is a view
// into text_ and ends with the next splice().
std::string_view RegistryText::keyOf(std::size_t section) const
{
    const std::string_view content = trimmed(textOf(lines_[section]));
    return content.substr(1, content.size() - 2);
}

// Reads the entry afresh from the text. For a line indexed as a value this succeeds, since the
// same reader accepted the same bytes before, so callers use the result without testing it.
std::optional<RegistryValue> RegistryText::valueAt(const Line& line) const
{
    return ValueReader(text_, lineAt(text_, line.begin)).read();
}

// The maps lead from a folded name to its place in `result`, which avoids a search per line. A
// repeated name replaces the earlier value in its old place: a=1, b=2, A=3 gives A=3, b=2.
std::vector<RegistryKey> RegistryText::keys() const
{
    std::vector<RegistryKey> result;
    std::map<std::string, std::size_t> keyIndex;
    std::vector<std::map<std::string, std::size_t>> valueIndex;
    for (const Line& line : lines_) {
        if (line.kind == Kind::Key) {
            const std::string_view path = keyOf(static_cast<std::size_t>(&line - lines_.data()));
            if (keyIndex.emplace(foldedName(path), result.size()).second) {
                result.push_back({std::string(path), {}});
                valueIndex.emplace_back();
            }
        } else if (line.kind == Kind::Value) {
            // The key is sure to be in the map, because its line comes before its values in the
            // index.
            const std::size_t k = keyIndex.at(foldedName(keyOf(line.section)));
            RegistryValue value = *valueAt(line);
            auto [it, added] = valueIndex[k].emplace(foldedName(value.name),
                                                     result[k].values.size());
            if (added)
                result[k].values.push_back(std::move(value));
            else
                result[k].values[it->second] = std::move(value);
        }
    }
    return result;
}

std::size_t RegistryText::lastSection(std::string_view key) const
{
    for (std::size_t i = lines_.size(); i-- > 0;)
        if (lines_[i].kind == Kind::Key && sameName(keyOf(i), key))
            return i;
    return kNoSection;
}

// Searches backwards through all sections of the key, not just the last, so a value in an earlier
// section still counts when later ones do not name it. Names are compared last because that means
// parsing the entry.
std::size_t RegistryText::effectiveLine(std::string_view key, std::string_view name) const
{
    for (std::size_t i = lines_.size(); i-- > 0;) {
        const Line& line = lines_[i];
        if (line.kind == Kind::Value && sameName(keyOf(line.section), key)
            && sameName(valueAt(line)->name, name))
            return i;
    }
    return kNoSection;
}

bool RegistryText::hasKey(std::string_view path) const
{
    return lastSection(path) != kNoSection;
}

std::optional<RegistryValue> RegistryText::findValue(std::string_view key,
                                                     std::string_view name) const
{
    const std::size_t i = effectiveLine(key, name);
    return i == kNoSection ? std::nullopt : valueAt(lines_[i]);
}

// Builds the new text in full before replacing the object, then indexes it again. Line indexes,
// Line references and views into the text from before the call are no longer valid afterwards.
void RegistryText::splice(std::size_t from, std::size_t to, std::string_view replacement)
{
    std::string text;
    text.reserve(text_.size() - (to - from) + replacement.size());
    text.append(text_, 0, from).append(replacement).append(text_, to);
    *this = indexed(std::move(bom_), std::move(text));
}

// Gives a byte offset; `at` may equal the number of lines, which means the end of the text.
// `prefix` is changed only when a line end is lacking, and must go in ahead of the new lines.
std::size_t RegistryText::insertionPoint(std::size_t at, std::string& prefix) const
{
    // A last line without a line end gets one before anything follows it.
    if (at > 0 && lines_[at - 1].endSize == 0)
        prefix = newLineEnd_;
    return at < lines_.size() ? lines_[at].begin : text_.size();
}

bool RegistryText::damagedUtf16() const
{
    return bom_.empty() && text_.starts_with(kUtf16Bom);
}

bool RegistryText::addKey(std::string_view path)
{
    if (!writablePath(path) || damagedUtf16())
        return false;
    if (hasKey(path))
        return true;
    std::string lines;
    const std::size_t at = insertionPoint(lines_.size(), lines);
    bool blankBefore = false;
    if (lines_.empty()) {
        // A new file gets the header, then an empty line from the step below, then the key.
        lines.append(kHeader).append(newLineEnd_);
    } else if (lines_.back().kind == Kind::Other) {
        const std::string_view last = textOf(lines_.back());
        // The last entry may be a run of several lines, so only what follows its last inner line
        // end is tested. The run "; note", empty line is held as "; note" plus one line end, which
        // leaves nothing after it: already blank, so no second empty line is added.
        const std::size_t end = last.find_last_of("\r\n");
        blankBefore = trimmed(end == std::string_view::npos ? last : last.substr(end + 1)).empty();
    }
    if (!blankBefore)
        lines.append(newLineEnd_);
    lines.append("[").append(path).append("]").append(newLineEnd_);
    splice(at, at, lines);
    return true;
}

bool RegistryText::setValue(std::string_view key, RegistryValue value)
{
    // addKey() stands last because it may change the file; a value refused by the tests before it
    // leaves the text untouched.
    if (!fitsOneLine(value.name) || (value.type == REG_DWORD && value.data.size() != 4)
        || damagedUtf16() || !addKey(key))
        return false;
    if (const std::size_t i = effectiveLine(key, value.name); i != kNoSection) {
        value.name = valueAt(lines_[i])->name;
        // Replaces the entry's text, folded lines included, but not its final line end, which
        // therefore keeps its own style.
        splice(lines_[i].begin, lines_[i].begin + lines_[i].length,
               valueText(value, newLineEnd_, bom_ == kUtf16Bom));
        return true;
    }
    // Looked up only after addKey(), which may have indexed the file anew.
    const std::size_t section = lastSection(key);
    std::size_t at = section + 1;
    // Finds the place after the section's last value, or right after the key line if it has none.
    // Comments and blank lines that close the section stay below the new value, so the gap before
    // the next key is kept.
    for (std::size_t i = at; i < lines_.size() && lines_[i].section == section; ++i)
        if (lines_[i].kind == Kind::Value)
            at = i + 1;
    std::string line;
    const std::size_t point = insertionPoint(at, line);
    line.append(valueText(value, newLineEnd_, bom_ == kUtf16Bom)).append(newLineEnd_);
    splice(point, point, line);
    return true;
}

} // namespace ostrane
