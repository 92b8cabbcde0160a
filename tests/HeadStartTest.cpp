// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "files/HeadStart.h"

#include "TestFiles.h"
#include "text/Failure.h"

#include <gtest/gtest.h>

namespace ostrane {
namespace {

// Checks that a HeadStart given a path holds one result, the text or the failure of reading it,
// until takeDocument() hands it over, and that an empty path gives it nothing to hold.
TEST(HeadStart, HandsOverTheTextOnce)
{
    const TempDir dir;
    HeadStart start(dir.write("art.nfo", "\xC9\xCD\xBB\nline\rend"));
    ASSERT_TRUE(start.holdsDocument());
    // The lone LF and the lone CR both come back as CR LF.
    EXPECT_EQ(start.takeDocument().text(), "\xC9\xCD\xBB\r\nline\r\nend");
    EXPECT_FALSE(start.holdsDocument());
}

TEST(HeadStart, KeepsAFailedReadForWhoeverTakesIt)
{
    const TempDir dir;
    const std::string missing = dir.path("missing.nfo");
    HeadStart start(missing);
    ASSERT_TRUE(start.holdsDocument());
    try {
        start.takeDocument();
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(std::string(failure.what()), "Impossible d'ouvrir le fichier " + missing);
    }
    // A take that throws uses up the result just as a successful one does.
    EXPECT_FALSE(start.holdsDocument());
}

TEST(HeadStart, ReadsNothingWithoutAPath)
{
    HeadStart start("");
    EXPECT_FALSE(start.holdsDocument());
}

} // namespace
} // namespace ostrane
