// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "ScopedVariable.h"
#include "TestFiles.h"

#include "AppInfo.h"
#include "desktop/FileTypeRegistration.h"
#include "text/Failure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace ostrane;

// Copies of the program closed at the same moment each write the registration, and each runs
// the MIME database's compiler over the same folder: none may fail for meeting another.
TEST(FileTypeRegistrationTest, CopiesWritingTogetherAllSucceed)
{
    const TempDir dir;
    const ScopedVariable data("XDG_DATA_HOME", dir.path("data"));
    const ScopedVariable config("XDG_CONFIG_HOME", dir.path("config"));
    const FileTypeRegistration registration{
        "/usr/bin/ostrane", "icon",
        "<mime-info xmlns='http://www.freedesktop.org/standards/shared-mime-info'>"
        "<mime-type type='text/x-nfo'><glob pattern='*.nfo'/></mime-type></mime-info>"};
    constexpr int kCopies = 20;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    for (int copy = 0; copy < kCopies; ++copy) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Every copy waits until all are there, then writes at once.
            char go;
            ::close(start[1]);
            const bool started = ::read(start[0], &go, 1) == 0;
            try {
                writeFileTypeRegistration(registration);
            } catch (const Failure& failure) {
                std::fprintf(stderr, "%s\n", failure.what());
                ::_exit(1);
            }
            ::_exit(started ? 0 : 2);
        }
    }
    ::close(start[0]);
    ::close(start[1]);
    int failed = 0;
    for (int copy = 0; copy < kCopies; ++copy) {
        int status = 0;
        ASSERT_GT(::wait(&status), 0);
        failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(readBytes(dir.path("config/mimeapps.list")),
              std::string("[Default Applications]\ntext/x-nfo=") + kDesktopId + ".desktop\n");
}

} // namespace
