// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>

namespace ostrane {

// Opens `path` to read it without ever waiting: a FIFO in a file's place does not wait for a
// writer, and a terminal does not become the program's. -1, with errno, when it cannot be opened.
int openToRead(const std::string& path);

// read(2), taken up again when a signal cuts it short.
ssize_t readSome(int fd, char* into, std::size_t count);

// The bytes of the regular file at `path`, read whole: empty when there is no file there (or no
// folder on the way to it); nothing when there is one that cannot be read whole (a folder, a
// FIFO, a device, a file of more than `largest` bytes, a refusal), which a caller about to
// replace it must then leave as it is.
std::optional<std::string> readWholeFile(const std::string& path, std::size_t largest = SIZE_MAX);

} // namespace ostrane
