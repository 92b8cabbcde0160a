// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/WindowsText.h"
#include "text/Document.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace ostrane {
namespace {

constexpr CodePage dos = CodePage::Cp437, windows = CodePage::Windows1252;

// The bytes that show `text` in `page`: line breaks as they are, every other character the byte
// of view text that stands for it (so ’ is 0x00 in code page 437).
std::string bytesOf(CodePage page, std::u32string_view text)
{
    std::string bytes;
    for (const char32_t c : text) {
        const int byte = c == '\r' || c == '\n' ? static_cast<int>(c) : byteOf(page, c);
        EXPECT_GE(byte, 0) << "no byte for U+" << std::hex << static_cast<int>(c);
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

// The document of `file` handed over `piece` bytes at a time, as a file is read.
Document readInPieces(std::string_view file, std::size_t piece)
{
    DocumentBuilder builder(Document::kMaxCapacity, file.size());
    for (std::size_t at = 0; at < file.size(); at += piece)
        builder.append(file.substr(at, piece));
    return builder.finish();
}

// The bytes 0x80-0xFF, each standing alone after its number, ten to a line, as a DOS program's
// manual lists them.
std::string cp437Table()
{
    std::string table;
    for (int byte = 0x80; byte < 0x100; ++byte)
        table += (byte % 10 == 8 ? "\r\n" + std::to_string(byte) : std::string()) + ' '
            + static_cast<char>(byte);
    return table;
}

std::u32string cp437TableShown()
{
    std::u32string shown;
    for (const char byte : cp437Table())
        shown += byte == '\r' || byte == '\n' ? char32_t(byte)
                                              : unicodeOf(dos, static_cast<unsigned char>(byte));
    return shown;
}

const std::u32string kArt =
    U"  ▄▄▄▄▄   ▄▄▄▄   ▄▄▄▄\r\n █▓▒░ █▓▒░ █▓▒░ ▓█\r\n ▀▀▀▀▀   ▀▀▀▀   ▀▀▀▀\r\n";

TEST(WindowsText, AFileIsReadInTheCodePageItsWordsSay)
{
    const struct {
        const char* name;
        std::string file;
        CodePage page;
        std::u32string shown;
    } cases[] = {
        {"Windows text: ’ “ ” – … ©",
         bytesOf(windows,
                 U"You’ll find the “Seeded” build here – it isn’t the beta… Enjoy!\r\n© 2026"),
         windows, U"You’ll find the “Seeded” build here – it isn’t the beta… Enjoy!\r\n© 2026"},
        {"Windows text: German words",
         bytesOf(windows, U"Dateigröße: 4,7 GB\nGröße der Übersetzung: für alle gleich. Spaß!"),
         windows, U"Dateigröße: 4,7 GB\r\nGröße der Übersetzung: für alle gleich. Spaß!"},
        {"Windows text: French words",
         bytesOf(windows, U"Notes : déjà très stable, écrite en français."), windows,
         U"Notes : déjà très stable, écrite en français."},
        {"Windows text: a quoted word is enough", bytesOf(windows, U"The “Seeded” build"), windows,
         U"The “Seeded” build"},
        {"Windows text: dashes and bullets standing alone",
         bytesOf(windows, U" • Fixed – thanks\r\n • Faster — twice\r\n"), windows,
         U" • Fixed – thanks\r\n • Faster — twice\r\n"},
        {"code page 437 art with Windows' apostrophes in its words",
         bytesOf(dos, kArt + U"YouÆll like it, isnÆt it? ÆOK"), dos,
         kArt + U"You’ll like it, isn’t it? ÆOK"},
        {"one apostrophe in plain text", "It\x92s here", dos, U"It’s here"},
        {"near miss: art with 0x92 next to blocks",
         bytesOf(dos, U" █▓▒░Æ█▓▒░ÆÆ▓█ ▄Æ▄\r\n Æ Presents Æ"), dos,
         U" █▓▒░Æ█▓▒░ÆÆ▓█ ▄Æ▄\r\n Æ Presents Æ"},
        {"near miss: French DOS text with é (0x82)",
         bytesOf(dos, U"Notes de version : déjà très stable, écrite en français. Où est-il ?"), dos,
         U"Notes de version : déjà très stable, écrite en français. Où est-il ?"},
        {"near miss: French DOS text with “déjà” quoted", bytesOf(dos, U"ôdéjàö, écrit, été"), dos,
         U"ôdéjàö, écrit, été"},
        {"near miss: one Latin-1 name in a DOS file", "Author: Teet K\xF5nnussaar", dos,
         U"Author: Teet K⌡nnussaar"},
        {"near miss: Windows words around code page 437 art",
         bytesOf(dos, kArt + kArt)
             + "Gr\xF6\xDF"
               "e f\xFCr \x93Spa\xDF\x94",
         dos, kArt + kArt + U"Gr÷▀e fⁿr ôSpa▀ö"},
        {"near miss: a table of code page 437's characters", cp437Table(), dos, cp437TableShown()},
        // Read as UTF-8 at first, then as the file's own bytes, judged from its start.
        {"UTF-8 at first, Windows text after", "Caf\xC3\xA9 " + bytesOf(windows, U"You’ll “see”"),
         windows, U"CafÃ© You’ll “see”"},
    };
    for (const auto& c : cases) {
        for (const std::size_t piece :
             {std::size_t{1}, std::size_t{3}, std::size_t{64}, std::size_t{65}, c.file.size()}) {
            const Document document = readInPieces(c.file, piece);
            EXPECT_EQ(document.codePage(), c.page) << c.name << ", pieces of " << piece;
            EXPECT_EQ(document.text(), bytesOf(c.page, c.shown))
                << c.name << ", pieces of " << piece;
        }
    }
}

TEST(WindowsText, WordsAreJudgedAlikeWhereverTheBlocksOfTheScanFall)
{
    // Around every boundary of the 64-byte blocks the text is judged by.
    for (std::size_t offset = 0; offset < 140; ++offset) {
        const std::string blanks(offset, ' ');
        const Document windowsText = documentOf(blanks
                                                + "Gr\xF6\xDF"
                                                  "e d\xE9j\xE0");
        EXPECT_EQ(windowsText.codePage(), windows) << "offset " << offset;
        const Document apostrophe = documentOf(blanks + "isn\x92t \xDB\xDB \x92\xDB");
        EXPECT_EQ(apostrophe.codePage(), dos) << "offset " << offset;
        EXPECT_EQ(apostrophe.text(), blanks + std::string("isn\0t \xDB\xDB \x92\xDB", 11))
            << "offset " << offset;
    }
}

TEST(WindowsText, EveryCorpusFileIsReadAsToday)
{
    const std::optional<std::filesystem::path> folder = corpusFolder();
    if (!folder)
        GTEST_SKIP() << "no shared corpus of real files beside the repository "
                        "(../shared/corpus/files): not checked";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(*folder)) {
        // The one UTF-8 file among them is Unicode text, shown in the code page that has its
        // characters; every other file is its own bytes, in code page 437.
        const ExpectedCorpusView expected = expectedCorpusView(entry.path());
        const Document document = documentOf(readBytes(entry.path()));
        EXPECT_EQ(document.codePage(), expected.page) << entry.path();
        EXPECT_EQ(document.text(), expected.view.text) << entry.path();
        ++files;
    }
    EXPECT_EQ(files, 89);
}

} // namespace
} // namespace ostrane
