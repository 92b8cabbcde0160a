// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "store/RegistryText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace ostrane;
using namespace std::string_literals;

// Checks RegistryText in memory, without touching the disk, through two tables of cases and two
// separate tests. Reading cases parse a file's bytes, look up one value and require write to give
// back the same bytes, even for damaged input. Change cases call setValue on a parsed text,
// compare the whole output, then parse that output again to see that the value survives. The dword
// and utf16 helpers build expected bytes independently of the code under test.
const std::string kKey = "HKEY_CURRENT_USER\\Software\\Pellvard\\Ostrane";
const std::string kSection = "[" + kKey + "]\n";

// Written out here rather than taken from the store, so that the cases check its byte order.
std::string dword(std::uint32_t n)
{
    // Lowest byte first: 0x1FF gives FF 01 00 00. The shifts bind tighter than the masks, so each
    // byte is moved down before it is cut out.
    return {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8 & 0xFF),
            static_cast<char>(n >> 16 & 0xFF), static_cast<char>(n >> 24)};
}

struct ReadCase {
    const char* name;
    std::string file;
    // The name in it is the one spelled in the file, which may differ from "Fond" in letter case.
    // No value means that findValue has to come back empty, whether the line is missing or
    // unreadable.
    std::optional<RegistryValue> expected; // "Fond" under kKey as read
};

// GoogleTest finds this overload by the argument's type. Without it, a failing case would be
// printed from its contents, which run to ten megabytes in some rows.
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}

class RegistryTextReadTest : public testing::TestWithParam<ReadCase> {};

// Every file reads without failing, comes back byte for byte, and gives the value it holds or,
// where that value cannot be read, none.
TEST_P(RegistryTextReadTest, ReadsTheValueAndWritesTheFileBackAsItWas)
{
    const ReadCase& c = GetParam();
    const RegistryText text = RegistryText::parse(c.file);
    // The lookup and the write use the same parsed text, so a value that cannot be understood must
    // still be held in its original bytes for the second check to pass.
    EXPECT_EQ(text.findValue(kKey, "Fond"), c.expected);
    EXPECT_TRUE(text.write() == c.file) << "the file did not come back as it was";
}

const std::string kHeader = "Windows Registry Editor Version 5.00\n\n";

// Text of ASCII letters, "é" and "😀" (U+1F600, beyond U+FFFF: two UTF-16 units) in UTF-16 LE,
// after its byte-order mark, as the registry editor exports.
std::string utf16(const std::string& text)
{
    std::string out = "\xFF\xFE";
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The two UTF-8 bytes of é are one unit, U+00E9, stored as E9 00. The extra step over i
        // skips the second byte, and the loop skips the first.
        if (text.compare(i, 2, "\xC3\xA9") == 0) {
            out += "\xE9"s + '\0';
            ++i;
        } else if (text.compare(i, 4, "\xF0\x9F\x98\x80") == 0) {
            // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, give the unit D83D and its
            // lower ten, 0x200, give DE00; low byte first, that is 3D D8 00 DE. The s suffix keeps
            // the zero byte inside the literal from ending the string.
            out += "\x3D\xD8\x00\xDE"s;
            i += 3;
        } else {
            // An ASCII letter keeps its byte and gains a zero high byte. Other non-ASCII text
            // would come out wrong here, so new cases have to stay within the characters handled
            // above.
            out += text[i];
            out += '\0';
        }
    }
    return out;
}

// The rows pair a readable form with its near misses. One to eight hex digits make a dword: 1fF
// reads as 0x1FF, while nine digits read as nothing even when the number is small. Among repeated
// lines the last readable one counts: 1, then 2, then zz gives 2. A broken or deleted key line
// still ends the section before it, so values below it belong to no key. The UTF-16 text cut to
// nine bytes holds the mark, three whole units and half of a fourth. Row names become test names,
// so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Files, RegistryTextReadTest,
    testing::Values(
        ReadCase{"Dword", kHeader + kSection + "\"Fond\"=dword:00000002\n",
                 RegistryValue{"Fond", REG_DWORD, dword(2)}},
        ReadCase{"DwordOfFewerDigitsAndUpperCase", kSection + "\"Fond\" = DWORD:1fF\n",
                 RegistryValue{"Fond", REG_DWORD, dword(0x1FF)}},
        ReadCase{"CrLfAndByteOrderMark",
                 "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n[" + kKey
                     + "]\r\n\"Fond\"=dword:00000101\r\n",
                 RegistryValue{"Fond", REG_DWORD, dword(0x101)}},
        ReadCase{"Utf16", utf16(kHeader + kSection + "\"Fond\"=dword:00000002\r\n"),
                 RegistryValue{"Fond", REG_DWORD, dword(2)}},
        ReadCase{"Utf16Text", utf16(kSection + "\"Fond\"=\"\xC3\xA9t\xC3\xA9\"\r\n"),
                 RegistryValue{"Fond", REG_SZ, "\xC3\xA9t\xC3\xA9"}},
        ReadCase{"Utf16TextBeyondUFFFF", utf16(kSection + "\"Fond\"=\"\xF0\x9F\x98\x80\"\r\n"),
                 RegistryValue{"Fond", REG_SZ, "\xF0\x9F\x98\x80"}},
        ReadCase{"Utf16CutShortIsKeptAsBytes",
                 utf16(kSection + "\"Fond\"=dword:00000002\r\n").substr(0, 9), std::nullopt},
        ReadCase{"Utf16WithALoneSurrogateIsKeptAsBytes",
                 utf16(kSection + "\"Fond\"=dword:00000002\r\n") + "\0\xDC"s, std::nullopt},
        ReadCase{"HexContinuedAfterALoneCr", kSection + "\"Fond\"=hex:01,\\\r  02\n",
                 RegistryValue{"Fond", REG_BINARY, "\x01\x02"}},
        ReadCase{"OtherLetterCaseKeepsItsSpelling",
                 "[hkey_current_user\\SOFTWARE\\PELLVARD\\ostrane]\n\"fOND\"=dword:00000002\n",
                 RegistryValue{"fOND", REG_DWORD, dword(2)}},
        ReadCase{"StringWithEscapes", kSection + "\"Fond\"=\"a\\\\b\\\"c\"\n",
                 RegistryValue{"Fond", REG_SZ, "a\\b\"c"}},
        ReadCase{"StringEndingInABackslashIsNoContinuation",
                 kSection + "\"Fond\"=\"c:\\\\\"\n\"x\"=\"y\"\n",
                 RegistryValue{"Fond", REG_SZ, "c:\\"}},
        ReadCase{"BinaryOverContinuationLines",
                 kSection + "\"Fond\"=hex:01,02,\\\r\n  0a,FF,\\\n\t3\n",
                 RegistryValue{"Fond", REG_BINARY, "\x01\x02\x0A\xFF\x03"}},
        ReadCase{"EmptyBinary", kSection + "\"Fond\"=hex:\n",
                 RegistryValue{"Fond", REG_BINARY, ""}},
        ReadCase{"OtherTypesKeepTheirNumber",
                 kSection + "\"Fond\"=hex(b):02,00,00,00,00,00,00,00\n",
                 RegistryValue{"Fond", 0xB, std::string("\x02\0\0\0\0\0\0\0", 8)}},
        ReadCase{"HexOfTypeFourIsADword", kSection + "\"Fond\"=hex(4):02,00,00,00\n",
                 RegistryValue{"Fond", REG_DWORD, dword(2)}},
        ReadCase{"LastLineCountsAcrossSections",
                 kSection + "\"Fond\"=dword:1\n\n[HKEY_CURRENT_USER\\Other]\n\"Fond\"=dword:3\n\n"
                     + kSection + "\"Fond\"=dword:2\n\"Fond\"=dword:zz\n",
                 RegistryValue{"Fond", REG_DWORD, dword(2)}},
        ReadCase{"NoFinalLineEnd", kSection + "\"Fond\"=dword:00000002",
                 RegistryValue{"Fond", REG_DWORD, dword(2)}},
        ReadCase{"CommentsAndUnknownLinesAround",
                 "; a comment\n" + kSection + "garbage line\n\"Fond\"=dword:2\n; end",
                 RegistryValue{"Fond", REG_DWORD, dword(2)}},
        // What cannot be read counts as absent.
        ReadCase{"Empty", "", std::nullopt},
        ReadCase{"ValueBeforeAnyKey", "\"Fond\"=dword:2\n" + kSection, std::nullopt},
        ReadCase{"KeyLineWithoutItsBracket", "[" + kKey + "\n\"Fond\"=dword:2\n", std::nullopt},
        ReadCase{"ValueUnderABrokenKeyLineIsNotTheKeyBefore",
                 kSection + "[HKEY_CURRENT_USER\\Other\n\"Fond\"=dword:2\n", std::nullopt},
        ReadCase{"ValueUnderADeletedKey", "[-" + kKey + "]\n\"Fond\"=dword:2\n", std::nullopt},
        ReadCase{"TruncatedInTheType", kSection + "\"Fond\"=dwo", std::nullopt},
        ReadCase{"TruncatedInTheName", kSection + "\"Fo", std::nullopt},
        ReadCase{"TruncatedAfterAContinuation", kSection + "\"Fond\"=hex:01,\\\n", std::nullopt},
        ReadCase{"NineDigits", kSection + "\"Fond\"=dword:000000002\n", std::nullopt},
        ReadCase{"NotHex", kSection + "\"Fond\"=dword:0000000g\n", std::nullopt},
        ReadCase{"TextAfterTheData", kSection + "\"Fond\"=dword:2 ; two\n", std::nullopt},
        ReadCase{"UnknownEscape", kSection + "\"Fond\"=\"a\\nb\"\n", std::nullopt},
        ReadCase{"UnterminatedString", kSection + "\"Fond\"=\"abc\n", std::nullopt},
        ReadCase{"TrailingComma", kSection + "\"Fond\"=hex:01,\n", std::nullopt},
        ReadCase{"DwordOfThreeBytes", kSection + "\"Fond\"=hex(4):02,00,00\n", std::nullopt},
        ReadCase{"DeletionMark", kSection + "\"Fond\"=-\n", std::nullopt},
        ReadCase{"BinaryGarbage",
                 "\0\xFF\x01[\x80\"\n\r\r\n\xEF\xBB\xBF\"Fond\"=\0\n"s + kSection
                     + "\"Fond\"=dword:2\0\n"s,
                 std::nullopt},
        ReadCase{"LoneCarriageReturnsEndLines", kSection + "\"x\"=\"1\"\r\"Fond\"=dword:2\r",
                 RegistryValue{"Fond", REG_DWORD, dword(2)}},
        ReadCase{"TenMegabyteValueBesideIt",
                 kSection + "\"Big\"=\"" + std::string(10 << 20, 'x') + "\"\n\"Fond\"=dword:2\n",
                 RegistryValue{"Fond", REG_DWORD, dword(2)}},
        ReadCase{"TenMegabyteBrokenValue",
                 kSection + "\"Fond\"=dword:" + std::string(10 << 20, '0') + "\n", std::nullopt}),
    [](const testing::TestParamInfo<ReadCase>& row) { return row.param.name; });

TEST(RegistryTextTest, ListsKeysOnceWithTheValuesThatCount)
{
    // Key A appears twice in different letter case, with B between, and "x" is set again as "X" in
    // the second section.
    const RegistryText text = RegistryText::parse(
        "[HKEY_CURRENT_USER\\A]\n@=\"default\"\n\"x\"=dword:1\n\n[HKEY_CURRENT_USER\\B]\n"
        "\"y\"=hex:\n[hkey_current_user\\a]\n\"X\"=dword:2\n\"z\"=\"\"\n");
    // The two sections of A merge at the place and in the spelling of the first. The later X
    // replaces x where it stood, with its new spelling and number, and z follows it.
    const std::vector<RegistryKey> expected{
        {"HKEY_CURRENT_USER\\A",
         {{"", REG_SZ, "default"}, {"X", REG_DWORD, dword(2)}, {"z", REG_SZ, ""}}},
        {"HKEY_CURRENT_USER\\B", {{"y", REG_BINARY, ""}}},
    };
    EXPECT_EQ(text.keys(), expected);
    EXPECT_TRUE(text.hasKey("HKEY_CURRENT_USER\\b"));
    // A parent named just as part of longer paths does not count as a key of the text.
    EXPECT_FALSE(text.hasKey("HKEY_CURRENT_USER"));
}

// One setValue call: the file before it, the key and value given, and the exact file expected
// after. The key may be spelled differently from the file, which must not add a second section.
struct ChangeCase {
    const char* name;
    std::string before;
    std::string key;
    RegistryValue value;
    std::string after;
};

void PrintTo(const ChangeCase& c, std::ostream* out)
{
    *out << c.name;
}

class RegistryTextChangeTest : public testing::TestWithParam<ChangeCase> {};

// A change touches its own line only; what it wrote reads back as the value that was set.
TEST_P(RegistryTextChangeTest, ChangesOnlyTheLinesOfTheValue)
{
    const ChangeCase& c = GetParam();
    RegistryText text = RegistryText::parse(c.before);
    // Stops the case if the change is refused, since comparing an unchanged text would only hide
    // the real cause.
    ASSERT_TRUE(text.setValue(c.key, c.value));
    EXPECT_EQ(text.write(), c.after);
    const RegistryText again = RegistryText::parse(text.write());
    // Reads from the written bytes, not from the text in memory, so an error in quoting or folding
    // cannot go unnoticed.
    const std::optional<RegistryValue> read = again.findValue(c.key, c.value.name);
    ASSERT_TRUE(read.has_value());
    // The name is left out of the comparison because replacing a value keeps the file's spelling:
    // setting "Fond" over "fOnd" reads back as "fOnd".
    EXPECT_EQ(read->type, c.value.type);
    EXPECT_EQ(read->data, c.value.data);
    // The text changed in memory must list the same keys and values as a fresh parse of its
    // output, so a caller may go on using it without parsing again.
    EXPECT_EQ(again.keys(), text.keys());
}

const RegistryValue kFond2{"Fond", REG_DWORD, dword(2)};
// Holds a "Fond" under another key, a comment and a meaningless line, all with CR LF ends. A
// change that looked for the name without its key, or that normalized what it did not understand,
// would alter these bytes.
const std::string kOthers = "; kept as it is\r\n[HKEY_CURRENT_USER\\Other]\r\n\"Fond\"=hex:01\r\n"
                            "this line means nothing\r\n\r\n";

// A new value goes right after the key's last one, before any comment that follows, or under the
// key line when the key is empty. A new key goes to the end, after a blank line and with the
// file's own line ends: "REGEDIT4\r; note" first gets its missing \r, then an empty line, then the
// section. Long binary data is folded: "Fond"=hex: takes 11 characters, 22 bytes at three each
// take 66, and the backslash makes 78, leaving 8 of the 30 bytes for the next line. Text with a
// line break cannot be quoted, so it becomes hex(1).
INSTANTIATE_TEST_SUITE_P(
    Changes, RegistryTextChangeTest,
    testing::Values(
        ChangeCase{"NewFile", "", kKey, kFond2, kHeader + kSection + "\"Fond\"=dword:00000002\n"},
        ChangeCase{"Utf16KeepsItsEncoding",
                   utf16(kHeader + kSection + "\"Fond\"=dword:00000001\n\"x\"=\"\xC3\xA9\"\n"),
                   kKey, kFond2,
                   utf16(kHeader + kSection + "\"Fond\"=dword:00000002\n\"x\"=\"\xC3\xA9\"\n")},
        ChangeCase{
            "Utf16KeepsTextBeyondUFFFF",
            utf16(kSection + "\"Fond\"=dword:00000001\n\"x\"=\"\xF0\x9F\x98\x80\"\n"), kKey,
            RegistryValue{"y", REG_SZ, "\xF0\x9F\x98\x80"},
            utf16(
                kSection
                + "\"Fond\"=dword:00000001\n\"x\"=\"\xF0\x9F\x98\x80\"\n\"y\"=\"\xF0\x9F\x98\x80\"\n")},
        ChangeCase{"Utf16NewKey", utf16("Windows Registry Editor Version 5.00\r\n"), kKey, kFond2,
                   utf16("Windows Registry Editor Version 5.00\r\n\r\n[" + kKey
                         + "]\r\n\"Fond\"=dword:00000002\r\n")},
        ChangeCase{"LoneCrLineEndsKept",
                   "REGEDIT4\r\r[" + kKey + "]\r\"Fond\"=dword:1\r\"x\"=\"y\"", kKey, kFond2,
                   "REGEDIT4\r\r[" + kKey + "]\r\"Fond\"=dword:00000002\r\"x\"=\"y\""},
        ChangeCase{"NewKeyAfterLoneCrLines", "REGEDIT4\r; note", kKey, kFond2,
                   "REGEDIT4\r; note\r\r[" + kKey + "]\r\"Fond\"=dword:00000002\r"},
        ChangeCase{"NewFileWithAByteOrderMark", "\xEF\xBB\xBF", kKey, kFond2,
                   "\xEF\xBB\xBF" + kHeader + kSection + "\"Fond\"=dword:00000002\n"},
        ChangeCase{"ReplacedInPlaceKeepingItsSpellingAndCrLf",
                   kOthers + "[" + kKey + "]\r\n\"fOnd\"=\"text\"\r\n\"Next\"=dword:00000007\r\n",
                   "hkey_current_user\\software\\pellvard\\ostrane", kFond2,
                   kOthers + "[" + kKey
                       + "]\r\n\"fOnd\"=dword:00000002\r\n\"Next\"=dword:00000007\r\n"},
        ChangeCase{"AddedAfterTheLastValueOfTheKey",
                   kSection + "\"a\"=\"1\"\n; note\n\n[HKEY_CURRENT_USER\\Other]\n\"b\"=\"2\"\n",
                   kKey, kFond2,
                   kSection
                       + "\"a\"=\"1\"\n\"Fond\"=dword:00000002\n; note\n\n"
                         "[HKEY_CURRENT_USER\\Other]\n\"b\"=\"2\"\n"},
        ChangeCase{"AddedUnderAnEmptyKeyAndAfterALastLineWithoutEnd",
                   "[HKEY_CURRENT_USER\\Other]\n\n" + kSection.substr(0, kSection.size() - 1), kKey,
                   kFond2,
                   "[HKEY_CURRENT_USER\\Other]\n\n" + kSection + "\"Fond\"=dword:00000002\n"},
        ChangeCase{"NewKeyAtTheEndWithTheFileLineEnds", "REGEDIT4\r\n\r\n; only a comment", kKey,
                   kFond2,
                   "REGEDIT4\r\n\r\n; only a comment\r\n\r\n[" + kKey
                       + "]\r\n\"Fond\"=dword:00000002\r\n"},
        ChangeCase{"NegativeDword",
                   kSection,
                   kKey,
                   {"Fond", REG_DWORD, dword(0xFFFFFFFE)},
                   kSection + "\"Fond\"=dword:fffffffe\n"},
        ChangeCase{"StringWithEscapesAndDefaultName",
                   kSection,
                   kKey,
                   {"", REG_SZ, "\"/usr/bin/ostrane\" \"%1\" \\"},
                   kSection + "@=\"\\\"/usr/bin/ostrane\\\" \\\"%1\\\" \\\\\"\n"},
        ChangeCase{"StringWithALineBreakAsItsBytes",
                   kSection,
                   kKey,
                   {"Fond", REG_SZ, "a\nb"},
                   kSection + "\"Fond\"=hex(1):61,0a,62\n"},
        ChangeCase{"OtherTypeNumber",
                   kSection,
                   kKey,
                   {"Fond", 0x12345, "\x01"},
                   kSection + "\"Fond\"=hex(12345):01\n"},
        ChangeCase{"LongBinaryFoldedAsTheEditorFoldsIt",
                   kSection,
                   kKey,
                   {"Fond", REG_BINARY, std::string(30, '\xAB')},
                   kSection
                       + "\"Fond\"=hex:ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,"
                         "ab,ab,ab,ab,\\\n  ab,ab,ab,ab,ab,ab,ab,ab\n"},
        ChangeCase{"BinaryValueOverContinuationLinesReplacedWhole",
                   kSection + "\"Fond\"=hex:01,\\\n  02\n\"b\"=\"2\"\n", kKey, kFond2,
                   kSection + "\"Fond\"=dword:00000002\n\"b\"=\"2\"\n"}),
    [](const testing::TestParamInfo<ChangeCase>& row) { return row.param.name; });

TEST(RegistryTextTest, RefusesWhatALineCannotHold)
{
    RegistryText text = RegistryText::parse("; kept\n");
    EXPECT_FALSE(text.addKey(""));
    // A leading minus would turn the line into the deletion of a key, so the added key would not
    // read back.
    EXPECT_FALSE(text.addKey("-HKEY_CURRENT_USER\\A"));
    EXPECT_FALSE(text.addKey("HKEY_CURRENT_USER\\A\nB"));
    // A line break in the name would split the value over two lines. kKey is not in this text
    // either, so a refused value must not leave its new section behind.
    EXPECT_FALSE(text.setValue(kKey, {"Fo\nnd", REG_SZ, ""}));
    // A dword needs exactly four bytes; two cannot be written as one.
    EXPECT_FALSE(text.setValue(kKey, {"Fond", REG_DWORD, "\x01\x02"}));
    EXPECT_EQ(text.write(), "; kept\n");

    // UTF-16 cut short: ASCII lines would only damage it further.
    const std::string cut = utf16(kSection + "\"Fond\"=dword:00000001\r\n").substr(0, 11);
    RegistryText damaged = RegistryText::parse(cut);
    EXPECT_FALSE(damaged.addKey(kKey));
    EXPECT_FALSE(damaged.setValue(kKey, {"Fond", REG_DWORD, dword(2)}));
    // Both refusals must leave the damaged bytes untouched, so that writing the text back loses
    // nothing more.
    EXPECT_TRUE(damaged.write() == cut);
}

} // namespace
