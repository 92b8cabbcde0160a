// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "TestFiles.h"

#include "files/AtomicFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace ostrane;

std::size_t entries(const std::string& folder)
{
    const std::filesystem::directory_iterator all(folder);
    return static_cast<std::size_t>(std::distance(begin(all), end(all)));
}

TEST(AtomicFileTest, ReplacesContentAndKeepsPermissions)
{
    TempDir dir;
    const std::string path = dir.write("settings", "old content that is longer");
    ::chmod(path.c_str(), 0600);
    ASSERT_TRUE(writeFileAtomically(path, "new"));
    EXPECT_EQ(readBytes(path), "new");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(entries(dir.path("")), 1u) << "a temporary file was left behind";
}

TEST(AtomicFileTest, NewFileIsReadableByAll)
{
    TempDir dir;
    ASSERT_TRUE(writeFileAtomically(dir.path("new"), std::string_view("a\0b", 3)));
    EXPECT_EQ(readBytes(dir.path("new")), std::string("a\0b", 3));
    struct stat status {};
    ASSERT_EQ(::stat(dir.path("new").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

mode_t modeOf(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The umask shapes the modes of files that are made; a replaced file must not take them.
TEST(AtomicFileTest, ModesHoldWhateverTheUmask)
{
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0277}}) {
        SCOPED_TRACE(mask);
        TempDir dir;
        const std::string old = dir.write("old", "old");
        ::chmod(old.c_str(), 0664);
        const mode_t before = ::umask(mask);
        const bool written = writeFileAtomically(dir.path("new"), "new")
            && writeFileAtomically(old, "replaced");
        ::umask(before);
        ASSERT_TRUE(written);
        EXPECT_EQ(modeOf(dir.path("new")), 0644u);
        EXPECT_EQ(modeOf(old), 0664u);
        EXPECT_EQ(readBytes(old), "replaced");
    }
}

// Containers and chroots may have no /proc, through which an unnamed file gets its name: the
// writes go through a named temporary file there, with the same modes and nothing left behind.
TEST(AtomicFileTest, WritesWithoutProc)
{
    TempDir dir;
    const std::string old = dir.write("old", "old");
    ::chmod(old.c_str(), 0640);
    const std::optional<int> failed = withoutProc([&] {
        ::umask(077);
        return writeFileAtomically(dir.path("new"), "new") && writeFileAtomically(old, "replaced")
            ? 0
            : 1;
    });
    if (!failed)
        GTEST_SKIP() << "covering /proc takes a mount namespace of the test's own, which only "
                        "root may make here";
    ASSERT_EQ(*failed, 0) << "a write failed";
    EXPECT_EQ(readBytes(dir.path("new")), "new");
    EXPECT_EQ(readBytes(old), "replaced");
    EXPECT_EQ(modeOf(dir.path("new")), 0644u);
    EXPECT_EQ(modeOf(old), 0640u);
    EXPECT_EQ(entries(dir.path("")), 2u) << "a temporary file was left behind";
}

TEST(AtomicFileTest, RefusedWritesLeaveNothingBehind)
{
    TempDir dir;
    const std::string blocker = dir.write("file", "kept");
    EXPECT_FALSE(writeFileAtomically(blocker + "/x", "data"));
    // A folder in the file's place cannot be replaced by a file.
    std::filesystem::create_directory(dir.path("folder"));
    EXPECT_FALSE(writeFileAtomically(dir.path("folder"), "data"));
    EXPECT_EQ(readBytes(blocker), "kept");
    EXPECT_EQ(entries(dir.path("")), 2u);
}

// A program killed while it writes leaves the old file or the new one, whole, and at most the
// program's own temporary files: the new content gets a name of its own just before the
// rename, and where /proc is missing it is written under that name, so a kill in between
// leaves it behind.
TEST(AtomicFileTest, AKilledWriteLeavesTheFileWhole)
{
    TempDir dir;
    const std::string path = dir.write("settings", "old");
    const std::string large(std::size_t{4} << 20, 'x');
    for (int kill = 0; kill < 40; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;)
                writeFileAtomically(path, large);
        }
        // Killed at many points of its writes, a little later each time.
        ::usleep(static_cast<useconds_t>(500 + kill * 250));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.path("")))
        EXPECT_TRUE(entry.path().filename() == "settings"
                    || entry.path().filename().string().starts_with(".ostrane-"))
            << entry.path();
    const std::string content = readBytes(path);
    EXPECT_TRUE(content == "old" || content == large);
}

// Settings kept elsewhere and linked in, as dotfile managers do: the link stays, what it leads
// to gets the new content.
TEST(AtomicFileTest, ALinkStaysAndTheFileItLeadsToIsReplaced)
{
    const struct {
        const char* name;
        const char* link;         // where the link stands, in the test's folder
        const char* target;       // what it holds
        const char* replacedFile; // the file that must hold the new content
        bool exists;              // the file is there before
    } cases[] = {
        {"absolute", "settings", "", "dotfiles/settings", true},
        {"relative", "settings", "dotfiles/settings", "dotfiles/settings", true},
        {"relative from a folder", "config/settings", "../dotfiles/settings", "dotfiles/settings",
         true},
        {"a link to a link", "settings", "middle", "dotfiles/settings", true},
        {"to a file not made yet", "settings", "dotfiles/settings", "dotfiles/settings", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::filesystem::create_directories(dir.path("dotfiles"));
        std::filesystem::create_directories(dir.path("config"));
        if (c.exists)
            dir.write("dotfiles/settings", "old");
        const std::string target = c.target[0] ? c.target : dir.path("dotfiles/settings");
        if (target == "middle") {
            std::filesystem::create_symlink("dotfiles/settings", dir.path("middle"));
        }
        std::filesystem::create_symlink(target, dir.path(c.link));
        ASSERT_TRUE(writeFileAtomically(dir.path(c.link), "new"));
        EXPECT_TRUE(std::filesystem::is_symlink(dir.path(c.link)));
        EXPECT_EQ(std::filesystem::read_symlink(dir.path(c.link)), target);
        EXPECT_EQ(readBytes(dir.path(c.replacedFile)), "new");
        EXPECT_EQ(entries(dir.path("dotfiles")), 1u);
    }
    TempDir dir;
    std::filesystem::create_symlink("loop", dir.path("loop"));
    EXPECT_FALSE(writeFileAtomically(dir.path("loop"), "new"));
}

// A file made for someone, such as a picture: a link where it goes is replaced by the new
// file, with a new file's mode, and what the link led to, or nothing, stays as it was.
TEST(AtomicFileTest, ReplacingAtAPathReplacesALinkThere)
{
    for (const bool targetExists : {true, false}) {
        SCOPED_TRACE(targetExists ? "a link to a file" : "a dangling link");
        TempDir dir;
        if (targetExists)
            dir.write("target", "someone's");
        std::filesystem::create_symlink("target", dir.path("out"));
        ASSERT_TRUE(replaceFileAtomically(dir.path("out"), "new"));
        EXPECT_FALSE(std::filesystem::is_symlink(dir.path("out")));
        EXPECT_EQ(readBytes(dir.path("out")), "new");
        EXPECT_EQ(std::filesystem::exists(dir.path("target")), targetExists);
        if (targetExists) {
            EXPECT_EQ(readBytes(dir.path("target")), "someone's");
        }
        struct stat status {};
        ASSERT_EQ(::stat(dir.path("out").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0644u);
    }
}

TEST(AtomicFileTest, MakesNestedFoldersButNotThroughAFile)
{
    TempDir dir;
    EXPECT_TRUE(makeFolders(dir.path("a/b/c")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path("a/b/c")));
    EXPECT_TRUE(makeFolders(dir.path("a/b/c"))) << "an existing folder is fine";
    dir.write("file", "");
    EXPECT_FALSE(makeFolders(dir.path("file")));
    EXPECT_FALSE(makeFolders(dir.path("file/sub")));
    EXPECT_FALSE(makeFolders(""));
}

} // namespace
