// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "TestFiles.h"

#include "files/FileUri.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace ostrane;

// The spelling of GLib's g_filename_to_uri, which the desktop's file managers match thumbnails
// by.
TEST(FileUriTest, EscapesEveryByteThatFileManagersEscape)
{
    const struct {
        const char* name;
        std::string path;
        // The path's own first slash follows the two of the scheme, and escapes have capital hex
        // digits. In the last row "." is dropped, ".." takes "b" with it and the doubled slash
        // counts as one.
        std::string uri;
    } cases[] = {
        {"plain", "/home/a/file_id.diz", "file:///home/a/file_id.diz"},
        {"not UTF-8, a byte kept", "/caf\xE9.nfo", "file:///caf%E9.nfo"},
        {"UTF-8, byte by byte", "/caf\xC3\xA9.nfo", "file:///caf%C3%A9.nfo"},
        {"kept as they are", "/a!$&'()*+,-.:=@_~z", "file:///a!$&'()*+,-.:=@_~z"},
        {"escaped", "/ \"#%;<>?[\\]^`{|}",
         "file:///%20%22%23%25%3B%3C%3E%3F%5B%5C%5D%5E%60%7B%7C%7D"},
        {"controls and DEL", "/\x01\t\x7F", "file:///%01%09%7F"},
        {"dots taken out", "/a/./b/../c//d.nfo", "file:///a/c/d.nfo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileUri(c.path), c.uri) << c.name;
}

TEST(FileUriTest, ARelativePathIsFromTheWorkingFolderWhateverItsName)
{
    TempDir dir;
    const std::filesystem::path folder = dir.path("caf\xE9");
    std::filesystem::create_directory(folder);
    const std::filesystem::path before = std::filesystem::current_path();
    // The working folder belongs to the whole process, so it is put back before the result is
    // checked, and later tests start where this one did.
    std::filesystem::current_path(folder);
    // Leaves the folder and enters it again by name, so ".." must be resolved against the working
    // folder. "a b.nfo" is never created: the address comes from the path alone.
    const std::string uri = fileUri("../caf\xE9/a b.nfo");
    std::filesystem::current_path(before);
    EXPECT_EQ(uri, fileUri(dir.path("")) + "caf%E9/a%20b.nfo");
}

} // namespace
