// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "files/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ostrane {

FolderLock::FolderLock(const std::string& file)
{
    const std::size_t slash = file.find_last_of('/');
    const std::string lockFile =
        (slash == std::string::npos ? std::string() : file.substr(0, slash + 1)) + ".ostrane-lock";
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0)
        return;
    // The whole file, exclusively; the lock of this open file, not of the process, so that two
    // locks in one process exclude each other as those of two processes do.
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    int locked;
    while ((locked = ::fcntl(fd_, F_OFD_SETLKW, &whole)) != 0 && errno == EINTR) {}
    if (locked != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

FolderLock::~FolderLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace ostrane
