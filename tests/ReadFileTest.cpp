// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "TestFiles.h"

#include "files/ReadFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace {

using namespace ostrane;

// What is there decides between the bytes, an empty text (nothing there, so nothing is lost by
// writing) and nothing (something that must not be replaced); a FIFO or device is never waited on.
TEST(ReadFileTest, ReadsARegularFileAndTellsMissingFromUnreadable)
{
    TempDir dir;
    const std::string bytes("a\0b\r\nc", 6);
    dir.write("file", bytes);
    dir.write("limit", std::string(10, 'x'));
    std::filesystem::create_directory(dir.path("folder"));
    ASSERT_EQ(::mkfifo(dir.path("fifo").c_str(), 0600), 0);
    const struct {
        const char* name;
        std::string path;
        std::size_t largest;
        std::optional<std::string> expected;
    } cases[] = {
        {"a regular file, whole", dir.path("file"), SIZE_MAX, bytes},
        {"a file as large as allowed", dir.path("limit"), 10, std::string(10, 'x')},
        {"a file larger than allowed", dir.path("limit"), 9, std::nullopt},
        {"no file", dir.path("missing"), SIZE_MAX, ""},
        {"a file in the way of a folder", dir.path("file/below"), SIZE_MAX, ""},
        {"a folder", dir.path("folder"), SIZE_MAX, std::nullopt},
        {"a FIFO without a writer", dir.path("fifo"), SIZE_MAX, std::nullopt},
        {"a device that never ends", "/dev/zero", SIZE_MAX, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readWholeFile(c.path, c.largest), c.expected);
    }
}

} // namespace
