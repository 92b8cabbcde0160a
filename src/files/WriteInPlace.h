// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace ostrane {

// Writes `bytes` into the file at `path`, made when missing (mode 0644 less the umask), its old
// content dropped: the file stays the same file, so a program that opened it beforehand reads
// the new bytes through its handle. Not atomic: on failure the file may hold a part. False
// when any step fails.
bool writeFileInPlace(const std::string& path, std::string_view bytes);

} // namespace ostrane
