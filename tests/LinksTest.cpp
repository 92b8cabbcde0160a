// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/Links.h"

#include <gtest/gtest.h>

namespace ostrane {
namespace {

// Checks linkAt(), which takes a line and a byte offset and gives the link covering that byte, or
// nothing. The first test asks at every offset of short lines, so that each link's bounds are
// tried from inside and from both sides. The second asks at scattered places in a very long line,
// where a look-up must not depend on bytes far away.
TEST(Links, FindsAddressesAroundAByte)
{
    const struct {
        const char* name;
        std::string_view line;
        std::string_view at; // the link's text, or empty for none
        std::string_view address;
    } cases[] = {
        {"http", "  see http://example.org/x?a=1&b=2 now", "http://example.org/x?a=1&b=2",
         "http://example.org/x?a=1&b=2"},
        {"https in capitals", "HTTPS://Example.org", "HTTPS://Example.org", "HTTPS://Example.org"},
        {"ftp", "\xB3 ftp://ftp.example.org/pub \xB3", "ftp://ftp.example.org/pub",
         "ftp://ftp.example.org/pub"},
        {"www", "visit www.example.org.", "www.example.org", "http://www.example.org"},
        {"after a colon", "web:http://example.org", "http://example.org", "http://example.org"},
        {"in brackets", "(http://example.org/a_(b))", "http://example.org/a_(b)",
         "http://example.org/a_(b)"},
        {"mail", "write to crew@example.org, today", "crew@example.org", "mailto:crew@example.org"},
        {"mail in angles", "<first.last+nfo@mail.example.co.uk>",
         "first.last+nfo@mail.example.co.uk", "mailto:first.last+nfo@mail.example.co.uk"},
        {"question mark after", "is it http://example.org/faq?", "http://example.org/faq",
         "http://example.org/faq"},
        {"exclamation and quote after", "'http://example.org/x'!", "http://example.org/x",
         "http://example.org/x"},
        {"unopened bracket after", "(see www.example.org/a)", "www.example.org/a",
         "http://www.example.org/a"},
        {"www inside a mail address", "mail crew@www.example.org now", "crew@www.example.org",
         "mailto:crew@www.example.org"},
        {"mail, full stop after", "crew@example.fr.", "crew@example.fr", "mailto:crew@example.fr"},
        {"a scheme alone", "http:// and", "", ""},
        {"a scheme inside a word", "xhttp://example.org", "", ""},
        {"www inside a word", "awww.example.org", "", ""},
        {"no domain", "user@localhost", "", ""},
        {"a one-letter top-level domain", "user@example.x", "", ""},
        {"a top-level domain with a digit", "user@example.o9", "", ""},
        {"two @", "a@b@example.org", "", ""},
        {"plain words", "greetings to all", "", ""},
    };
    for (const auto& c : cases) {
        // Lines without a link take 0, so that the assertion below fails only when a row's link
        // text does not occur in its own line.
        const std::size_t start = c.at.empty() ? 0 : c.line.find(c.at);
        ASSERT_NE(start, std::string_view::npos) << c.name;
        // Every byte of the link finds it; the bytes beside it do not.
        for (std::size_t offset = 0; offset < c.line.size(); ++offset) {
            const std::optional<Link> link = linkAt(c.line, offset);
            const bool inside = !c.at.empty() && offset >= start && offset < start + c.at.size();
            ASSERT_EQ(link.has_value(), inside) << c.name << ", offset " << offset;
            if (link) {
                EXPECT_EQ(link->start, start) << c.name;
                // The end is one past the link's last byte, so end minus start is its length.
                EXPECT_EQ(link->end, start + c.at.size()) << c.name;
                EXPECT_EQ(link->address, c.address) << c.name;
            }
        }
    }
}

TEST(Links, ReadsOnlyNearTheByte)
{
    // A line of 10 MiB of address bytes: each look-up reads a few thousand of them.
    std::string line = "http://example.org/" + std::string(std::size_t{10} << 20, 'a');
    // The added 5000 keeps even the first look-up well away from the scheme at the start of the
    // line, which is what would make these bytes a link. The last one, at 105 * 99328 + 5000 =
    // 10434440, is still inside the line.
    for (std::size_t offset = 0; offset < line.size(); offset += 97 * 1024)
        EXPECT_FALSE(linkAt(line, offset + 5000).has_value());
    // Byte 10 lies in the host name, close enough to the scheme for the link to be found, although
    // the address runs on for 10 MiB.
    EXPECT_TRUE(linkAt(line, 10).has_value());
}

} // namespace
} // namespace ostrane
