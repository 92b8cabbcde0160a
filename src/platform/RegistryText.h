#pragma once

#include <cstdint>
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
// hex:…, hex(N):…), held as its lines so that a change touches only the lines it is about:
// comments, other keys and values, and lines that cannot be read are written back as they were.
// Key paths and value names match without regard to (ASCII) letter case. Where a key appears in
// several sections or a name several times, the last readable line counts, as in an import.
class RegistryText {
public:
    // Never fails: what cannot be read is kept as an unknown line. A UTF-8 byte-order mark and
    // CR LF or LF line ends are read and kept.
    static RegistryText parse(std::string_view bytes);
    // Unchanged lines come back byte for byte; a new file starts with the format's header.
    std::string write() const;

    // Every key with its values, in the order they first appear.
    std::vector<RegistryKey> keys() const;
    bool hasKey(std::string_view path) const;
    // The value that counts, or null.
    const RegistryValue* findValue(std::string_view key, std::string_view name) const;

    // Adds an empty section for the key unless it is there. False for a path a "[key]" line
    // cannot hold (empty, a line break, a leading '-').
    bool addKey(std::string_view path);
    // Replaces the line of the value that counts, keeping its name's spelling, or adds one to
    // the key (adding the key as needed). False when the name or path cannot be written.
    bool setValue(std::string_view key, RegistryValue value);

private:
    enum class Kind { Other, Key, Value };
    struct Line {
        Kind kind = Kind::Other;
        std::string text;    // the line as in the file, continuation lines included
        std::string end;     // "\r\n", "\n", or "" for a last line without one
        std::size_t section; // index of the "[key]" line it belongs to, or kNoSection
        std::string key;     // Kind::Key: the path
        RegistryValue value; // Kind::Value
    };
    static constexpr std::size_t kNoSection = static_cast<std::size_t>(-1);

    std::size_t lastSection(std::string_view key) const;
    std::size_t effectiveLine(std::string_view key, std::string_view name) const;
    void insertLine(std::size_t at, Line line);

    std::string bom_;
    std::vector<Line> lines_;
    std::string newLineEnd_ = "\n"; // for lines this program adds: the file's own line end
};

} // namespace ostrane
