// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "TestFiles.h"

#include "desktop/LaunchPath.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace ostrane;

// Checks which path launchPath() gives for a program: the program's own when it is plain, else
// that of a symbolic link to it. Where the link cannot be made, the program's path still serves
// for a blank, while the other cases give an empty string. Each case gets a fresh folder with an
// old link in it where one can be made, and the disk is looked at after the call.
TEST(LaunchPathTest, NamesTheProgramOrALinkToIt)
{
    const struct {
        const char* name;
        std::string program;  // under the test's folder
        bool linkBlocked;     // a file stands where the link's folder goes
        const char* expected; // "program", "link" or "" for none
    } cases[] = {
        {"plain", "/bin/ostrane", false, "program"},
        {"plain, other UTF-8 letters",
         "/T\xC3\xA9l\xC3\xA9"
         "chargements/ostrane",
         false, "program"},
        {"blank", "/my programs/ostrane", false, "link"},
        {"quote, dollar, backtick", "/\"$`/ostrane", false, "link"},
        {"not UTF-8", "/caf\xE9/ostrane", false, "link"},
        {"a C1 control", "/a\xC2\x85/ostrane", false, "link"},
        {"blank, no link possible: quoted", "/my programs/ostrane", true, "program"},
        {"percent, no link possible", "/100%/ostrane", true, ""},
        {"not UTF-8, no link possible", "/caf\xE9/ostrane", true, ""},
        {"line break, no link possible", "/a\nb/ostrane", true, ""},
        {"DEL, no link possible",
         "/a\x7F"
         "b/ostrane",
         true, ""},
        {"a C1 control, no link possible", "/a\xC2\x85/ostrane", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string program = dir.path("p") + c.program;
        const std::string folder = dir.path("data/ostrane");
        const std::string link = folder + "/ostrane";
        // With a regular file named data, the folder data/ostrane cannot exist, so no link can be
        // made in it.
        if (c.linkBlocked)
            dir.write("data", "in the way");
        else
            std::filesystem::create_directories(folder);
        // What a close from another place left.
        std::error_code ignored;
        // Fails when the folder is blocked; the error code keeps that from throwing. The target
        // need not exist.
        std::filesystem::create_symlink("/old/place/ostrane", link, ignored);

        const std::string expected = c.expected == std::string("program") ? program
            : c.expected == std::string("link")                           ? link
                                                                          : "";
        // The path comes back without quotes, even in the case named "quoted".
        EXPECT_EQ(launchPath(program, link), expected);
        // The old link must have been pointed at the program, or be gone when the link is not the
        // answer.
        if (expected == link)
            EXPECT_EQ(std::filesystem::read_symlink(link), program);
        else
            EXPECT_FALSE(std::filesystem::is_symlink(link));
        // The blank path with no link possible is expected back as "program" without being plain,
        // so linkBlocked has to be looked at too.
        EXPECT_EQ(isPlainPath(program), c.expected == std::string("program") && !c.linkBlocked);
    }
}

} // namespace
