// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace ostrane {

// Creates the folder and any missing parent (mode 0700 for new ones, as per-user settings and
// data folders are). False when a part of the path exists and is not a folder, or cannot be made.
bool makeFolders(const std::string& folder);

// Replaces the file's content with `bytes` so that readers see the old file or the new one,
// never a part: a file without a name in the same folder (O_TMPFILE; a named temporary file
// where the file system has none, or where /proc, through which it is named, is missing),
// flushed to disk, named and renamed over the old one at once. A new file gets mode 0644, an
// old one keeps its own, whatever the umask. False when any step fails; no temporary file is left
// behind, even by a program killed while it writes, but for the instant between naming and
// renaming. When `path` is a symbolic link, the file it leads to is replaced and the link kept.
bool writeFileAtomically(const std::string& path, std::string_view bytes);
// The same for `path` itself: a symbolic link there is replaced by the new file, and what it
// led to stays as it was.
bool replaceFileAtomically(const std::string& path, std::string_view bytes);

// Makes `path` a symbolic link to `target`, replacing what was there in one step (a link or a
// file, not a folder). True when it is done, or the link already pointed there.
bool replaceSymbolicLink(const std::string& path, const std::string& target);

} // namespace ostrane
