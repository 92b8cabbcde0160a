// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/CharacterOffsets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrane {
namespace {

Document documentOf(std::string_view bytes)
{
    return Document::fromFileBytes(bytes, Document::kMaxCapacity);
}

// Allots one unit per byte, which is always enough because a break's two bytes become one
// character, then cuts the string to the count writeCharacters returns. For "a\r\nb" it allots
// four units and keeps three.
std::u16string charactersOf(const Document& document, std::size_t from, std::size_t to)
{
    std::u16string out(to - from, u'?');
    out.resize(writeCharacters(document, from, to, out.data()));
    return out;
}

// `file` holds the bytes as loaded, with breaks of either kind; `characters` has a single LF for
// each break.
struct Case {
    const char* name;
    std::string file;
    std::u16string characters;
};

TEST(CharacterOffsets, OneCharacterPerByteAndPerBreak)
{
    const std::vector<Case> cases = {
        {"empty", "", u""},
        {"one line", "abc", u"abc"},
        {"art and a tab", "\xC9\xCD\xBB\n\xBA\t\x01", u"╔═╗\n║\t☺"},
        {"lone CRs and LFs", "a\rb\nc\r\n", u"a\nb\nc\n"},
        {"empty lines", "\n\n\nz", u"\n\n\nz"},
        {"ending in a break", "x\n", u"x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Document document = documentOf(c.file);
        const std::string_view text = document.text();
        // Stops the case here on a wrong count, as the walk and the substr below rely on it.
        ASSERT_EQ(characterCount(document), c.characters.size());
        EXPECT_EQ(charactersOf(document, 0, text.size()), c.characters);
        // Walk the text: every byte maps to the character it is part of, every character back
        // to its first byte, and the characters of any run of lines are those lines'.
        std::size_t character = 0;
        // Runs one step past the last byte, since the end of the text is an offset too and must
        // map to the character count.
        for (std::size_t byte = 0; byte <= text.size(); ++byte) {
            EXPECT_EQ(characterOffset(document, byte), character) << "byte " << byte;
            if (byte < text.size() && text[byte] == '\r') {
                EXPECT_EQ(characterOffset(document, byte + 1), character) << "the break's LF";
                EXPECT_EQ(byteOffset(document, character), byte);
                // Steps over the LF, so that the pair moves `character` on by one. For "x\r\n",
                // byte 0 is character 0, bytes 1 and 2 are character 1, and the end, 3, is
                // character 2.
                ++byte;
            } else {
                EXPECT_EQ(byteOffset(document, character), byte) << "character " << character;
            }
            ++character;
        }
        for (std::size_t line = 0; line < document.lineCount(); ++line) {
            const std::size_t from = document.lineStart(line);
            const std::size_t first = characterOffset(document, from);
            const std::size_t last = characterCount(document);
            EXPECT_EQ(charactersOf(document, from, text.size()), c.characters.substr(first))
                << "from line " << line;
            // A character offset beyond the last one gives the end of the text, not an offset
            // outside it.
            EXPECT_EQ(byteOffset(document, last + 5), text.size()) << "past the end";
        }
    }
}

} // namespace
} // namespace ostrane
