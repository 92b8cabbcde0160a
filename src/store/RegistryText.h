// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrane {

// Value types, numbered as the registry numbers them.
inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;

// A REG_DWORD's data: the number's four bytes, little-endian, as the registry holds it.
std::string dwordData(std::uint32_t number);
// The number in a REG_DWORD's four bytes of data.
std::uint32_t dwordNumber(std::string_view data);

struct RegistryValue {
    std::string name;   // as spelled in the file; empty for the key's default value ("@")
    std::uint32_t type; // REG_SZ, REG_DWORD, REG_BINARY or any other number
    std::string data;   // REG_SZ: the text; REG_DWORD: 4 bytes, little-endian; others: the bytes

    bool operator==(const RegistryValue&) const = default;
};

struct RegistryKey {
    std::string path; // as first spelled in the file, e.g. "HKEY_CURRENT_USER\Software"
    std::vector<RegistryValue> values;

    bool operator==(const RegistryKey&) const = default;
};

// A file in the registry editor's text format ("[key]" lines, "name"=dword:…, "name"="text",
// hex:…, hex(N):…), held as its bytes with an index of its lines, so that a change touches only
// the lines it is about: comments, other keys and values, and lines that cannot be read are
// written back as they were. The index takes a few machine words per key or value line and one
// per run of other lines, and values are read from the bytes when asked for, so that a damaged
// file of any lines costs memory in proportion to its size. Key paths and value names match
// without regard to (ASCII) letter case. Where a key appears in several sections or a name
// several times, the last readable line counts, as in an import.
class RegistryText {
public:
    // Never fails: what cannot be read is kept as an unknown line. A UTF-8 byte-order mark and
    // CR LF, LF or lone CR line ends are read and kept. A file in UTF-16 LE with its byte-order
    // mark, as the registry editor exports, is read as text and written back in UTF-16 LE.
    static RegistryText parse(std::string_view bytes);
    // Unchanged lines come back byte for byte; a new file starts with the format's header.
    std::string write() const;

    // Every key with its values, in the order they first appear.
    std::vector<RegistryKey> keys() const;
    bool hasKey(std::string_view path) const;
    // The value that counts, or nothing.
    std::optional<RegistryValue> findValue(std::string_view key, std::string_view name) const;

    // Adds an empty section for the key unless it is there. False for a path a "[key]" line
    // cannot hold (empty, a line break, a leading '-'), and in a file that starts as UTF-16 but
    // is not (cut short, a lone surrogate), which lines of another encoding would only damage
    // further. The same holds for setValue.
    bool addKey(std::string_view path);
    // Replaces the line of the value that counts, keeping its name's spelling, or adds one to
    // the key (adding the key as needed). False when the name or path cannot be written.
    bool setValue(std::string_view key, RegistryValue value);

private:
    enum class Kind : std::uint8_t { Other, Key, Value };
    struct Line {
        std::size_t begin;    // where it starts in text_
        std::size_t length;   // its text: continuation lines, or a run of other lines, included
        std::size_t section;  // index of the "[key]" line it belongs to, or kNoSection
        std::uint8_t endSize; // its line end's: 2 for CR LF, 1 for LF, 0 for none
        Kind kind;
    };
    static constexpr std::size_t kNoSection = static_cast<std::size_t>(-1);

    // The file after its byte-order mark, with its lines indexed.
    static RegistryText indexed(std::string bom, std::string text);
    bool damagedUtf16() const;
    std::string_view textOf(const Line& line) const;
    std::string_view keyOf(std::size_t section) const;
    std::optional<RegistryValue> valueAt(const Line& line) const;
    std::size_t lastSection(std::string_view key) const;
    std::size_t effectiveLine(std::string_view key, std::string_view name) const;
    // The file with `replacement` in place of the bytes from `from` to `to`, read again.
    void splice(std::size_t from, std::size_t to, std::string_view replacement);
    // Where new lines go before line `at`, with the line end that a last line lacks.
    std::size_t insertionPoint(std::size_t at, std::string& prefix) const;

    std::string bom_;
    std::string text_; // the file after its byte-order mark
    std::vector<Line> lines_;
    std::string newLineEnd_ = "\n"; // for lines this program adds: the file's own line end
};

} // namespace ostrane
