// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "files/WriteInPlace.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ostrane {

bool writeFileInPlace(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool done = true;
    while (done && !bytes.empty()) {
        // A write may take fewer bytes than asked: 4 of 10 leaves 6 for the next turn. After EINTR
        // the same bytes are tried again.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written >= 0)
            bytes.remove_prefix(static_cast<std::size_t>(written));
        else
            done = errno == EINTR;
    }
    // Closing comes first in the test, so the descriptor is released after a failed write too.
    return ::close(fd) == 0 && done;
}

} // namespace ostrane
