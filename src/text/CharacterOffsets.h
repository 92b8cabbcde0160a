// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include "text/Document.h"

#include <cstddef>

namespace ostrane {

// View text as the characters it stands for, the way screen readers and copies see it: one
// character for each byte, and one, LF, for each CR LF line break. Offsets in it are worked out
// from the line index, so that any part of a text of any size is reached at once.

// The characters of the whole text.
std::size_t characterCount(const Document& document);
// The character that the byte at `byte` is part of (a break's LF counts as its CR).
std::size_t characterOffset(const Document& document, std::size_t byte);
// The byte that character `character` starts at (the CR of a break); the text's size past it.
std::size_t byteOffset(const Document& document, std::size_t character);
// Writes the characters of the bytes [from, to) at `out`: LF for a break, a tab as a tab, every
// other byte as the character of the document's code page. `from` and `to` lie on character
// starts; returns how many were written.
std::size_t writeCharacters(const Document& document, std::size_t from, std::size_t to,
                            char16_t* out);

} // namespace ostrane
