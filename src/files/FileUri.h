// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace ostrane {

// The file:// URI of the file at `path` (from the working folder when relative, "." and ".."
// taken out), spelt as the desktop's file managers spell it: bytes other than ASCII letters,
// digits and "!$&'()*+,-./:=@_~" as %XX, whatever their encoding, so that a name that is not
// UTF-8 keeps every byte. Thumbnails are matched to files by this exact text. Empty when the
// working folder cannot be had.
std::string fileUri(const std::string& path);

} // namespace ostrane
