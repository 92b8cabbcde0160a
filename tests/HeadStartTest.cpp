#include "platform/HeadStart.h"
#include "platform/InstalledFont.h"

#include "TestFiles.h"
#include "text/Failure.h"

#include <gtest/gtest.h>

namespace ostrane {
namespace {

// DejaVu Sans comes with the packages the build installs; no system has the other names.
TEST(InstalledFont, FindsAnInstalledFamilyAndNoSubstitute)
{
    const struct {
        const char* family;
        bool installed;
    } cases[] = {
        {"DejaVu Sans", true},
        {"dejavu sans", true},
        {"Termina2-not-a-font", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        EXPECT_EQ(isFontFamilyInstalled(c.family), c.installed);
    }
}

TEST(HeadStart, HandsOverTheTextOnceWithTheFontAnswer)
{
    const TempDir dir;
    HeadStart start(dir.write("art.nfo", "\xC9\xCD\xBB\nline\rend"), "DejaVu Sans");
    EXPECT_TRUE(start.takeFontInstalled());
    ASSERT_TRUE(start.holdsDocument());
    EXPECT_EQ(start.takeDocument().text(), "\xC9\xCD\xBB\r\nline\r\nend");
    EXPECT_FALSE(start.holdsDocument());
}

TEST(HeadStart, KeepsAFailedReadForWhoeverTakesIt)
{
    const TempDir dir;
    const std::string missing = dir.path("missing.nfo");
    HeadStart start(missing, "Termina2-not-a-font");
    EXPECT_FALSE(start.takeFontInstalled());
    ASSERT_TRUE(start.holdsDocument());
    try {
        start.takeDocument();
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(std::string(failure.what()), "Impossible d'ouvrir le fichier " + missing);
    }
    EXPECT_FALSE(start.holdsDocument());
}

TEST(HeadStart, ReadsNothingWithoutAPath)
{
    HeadStart start("", "DejaVu Sans");
    EXPECT_FALSE(start.holdsDocument());
}

} // namespace
} // namespace ostrane
