// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "files/ReadFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrane {

int openToRead(const std::string& path)
{
    // O_CLOEXEC keeps the descriptor from passing to programs that this one starts.
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

ssize_t readSome(int fd, char* into, std::size_t count)
{
    ssize_t got;
    do
        got = ::read(fd, into, count);
    while (got < 0 && errno == EINTR);
    return got;
}

std::optional<std::string> readWholeFile(const std::string& path, std::size_t largest)
{
    const int fd = openToRead(path);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? std::optional<std::string>("") : std::nullopt;
    // Stays nothing unless the checks below pass, which tells a refused file from an empty one:
    // that gives an empty string.
    std::optional<std::string> bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
        && static_cast<std::size_t>(info.st_size) <= largest) {
        bytes.emplace();
        char chunk[1 << 16];
        for (;;) {
            // A failed read is tested first, so -1 is never cast to a size. With `largest` 10 and
            // 8 bytes held, a read of 3 makes 11 and is refused.
            const ssize_t got = readSome(fd, chunk, sizeof chunk);
            // The size can change while the file is read: the limit holds for what is read.
            if (got < 0 || bytes->size() + static_cast<std::size_t>(got) > largest) {
                // Drops what was gathered, so that a caller never takes a part for the whole file.
                bytes.reset();
                break;
            }
            if (got == 0)
                break;
            bytes->append(chunk, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return bytes;
}

} // namespace ostrane
