// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "desktop/MimeAppsList.h"

#include <gtest/gtest.h>

namespace {

using namespace ostrane;

// A row compares the whole text that withDefaultApplication returns, so it also fails when an
// unrelated entry, a blank line or a comment is lost or moved. The type and the entry name stay
// the same, text/x-nfo and us.desktop; only the starting text differs.
TEST(MimeAppsListTest, SetsTheDefaultAndKeepsEveryOtherLine)
{
    // A line for the type counts only inside [Default Applications]: the one under [Added
    // Associations] keeps other.desktop. A new line goes right after the group's last entry, so
    // that the blank line and the comment that follow stay with the next group. An appended group
    // gets a blank line before it, except in an empty text, and an unfinished last line is ended
    // first: "k=v" becomes "k=v\n\n[Default Applications]\n".
    const struct {
        const char* name;
        const char* before;
        // In the last row "=novalue" and "no equals" do not count as entries, so the new line
        // comes straight after the header, above them.
        const char* after;
    } cases[] = {
        {"no file yet", "", "[Default Applications]\ntext/x-nfo=us.desktop\n"},
        {"earlier default replaced",
         "[Default Applications]\ntext/plain=ed.desktop\ntext/x-nfo=other.desktop\nimage/png=eog.desktop\n",
         "[Default Applications]\ntext/plain=ed.desktop\ntext/x-nfo=us.desktop\nimage/png=eog.desktop\n"},
        {"blanks around the equals sign", "[Default Applications]\n  text/x-nfo = other.desktop\n",
         "[Default Applications]\ntext/x-nfo=us.desktop\n"},
        {"every line for the type replaced",
         "[Default Applications]\ntext/x-nfo=a.desktop\ntext/x-nfo=b.desktop\n",
         "[Default Applications]\ntext/x-nfo=us.desktop\ntext/x-nfo=us.desktop\n"},
        {"added at the end of the group, before the next one",
         "# mine\n[Default Applications]\ntext/plain=ed.desktop\n\n# associations\n"
         "[Added Associations]\ntext/x-nfo=other.desktop;\n",
         "# mine\n[Default Applications]\ntext/plain=ed.desktop\ntext/x-nfo=us.desktop\n\n"
         "# associations\n[Added Associations]\ntext/x-nfo=other.desktop;\n"},
        {"empty group", "[Default Applications]\n[Removed Associations]\nx/y=z.desktop;\n",
         "[Default Applications]\ntext/x-nfo=us.desktop\n[Removed Associations]\nx/y=z.desktop;\n"},
        {"group missing: added at the end", "[Added Associations]\ntext/x-nfo=other.desktop;\n",
         "[Added Associations]\ntext/x-nfo=other.desktop;\n\n[Default Applications]\n"
         "text/x-nfo=us.desktop\n"},
        {"no line break at the end", "[Default Applications]\ntext/plain=ed.desktop",
         "[Default Applications]\ntext/plain=ed.desktop\ntext/x-nfo=us.desktop\n"},
        {"no line break after the last line of another group", "[Other]\nk=v",
         "[Other]\nk=v\n\n[Default Applications]\ntext/x-nfo=us.desktop\n"},
        {"CR LF lines", "[Default Applications]\r\ntext/x-nfo=other.desktop\r\nx/y=z\r\n",
         "[Default Applications]\r\ntext/x-nfo=us.desktop\r\nx/y=z\r\n"},
        {"comments and look-alikes kept",
         "[Default Applications]\n#text/x-nfo=old.desktop\ntext/x-nfo2=x.desktop\n",
         "[Default Applications]\n#text/x-nfo=old.desktop\ntext/x-nfo2=x.desktop\n"
         "text/x-nfo=us.desktop\n"},
        {"lines it does not understand kept",
         "garbage\xff before\n[Default Applications]\n=novalue\nno equals\n",
         "garbage\xff before\n[Default Applications]\ntext/x-nfo=us.desktop\n=novalue\nno equals\n"},
    };
    for (const auto& c : cases) {
        // Puts the row's name into the failure message, as the rows share one expectation.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withDefaultApplication(c.before, "text/x-nfo", "us.desktop"), c.after);
    }
}

} // namespace
