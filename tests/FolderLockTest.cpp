// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "TestFiles.h"

#include "files/FolderLock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace ostrane;

// Whether another open file, here or in another process, could take the folder's lock now.
bool free(const std::string& lockFile)
{
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    const bool locked = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &whole) == 0;
    if (fd >= 0)
        ::close(fd);
    return locked;
}

TEST(FolderLockTest, HoldsTheFolderUntilItGoes)
{
    TempDir dir;
    const std::string lockFile = dir.path(".ostrane-lock");
    {
        const FolderLock lock(dir.path("settings"));
        ASSERT_TRUE(lock.held());
        EXPECT_FALSE(free(lockFile));
        // A lock of this process is one for the others too.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            ::_exit(free(lockFile) ? 1 : 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_TRUE(free(lockFile));
    EXPECT_FALSE(std::filesystem::exists(dir.path("settings")));
}

// What keeps the lock file from being made or opened is reported, never taken for a lock held.
TEST(FolderLockTest, ALockThatCannotBeHadIsSaid)
{
    TempDir dir;
    dir.write("file", "in the way");
    EXPECT_FALSE(FolderLock(dir.path("file/settings")).held());
    std::filesystem::create_directories(dir.path("folder/.ostrane-lock"));
    EXPECT_FALSE(FolderLock(dir.path("folder/settings")).held());
}

} // namespace
