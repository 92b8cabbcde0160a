#pragma once

#include "text/Document.h"
#include "text/TextBuffer.h"

#include <cstddef>
#include <string>

namespace ostrane {

// Reads a regular file from its first byte to its end, or up to its first zero byte, past
// which the view shows nothing. While it reads, the file holds a read lease where the system
// grants one, so that no other program writes it meanwhile; a file that another program holds
// open for writing is refused.
//
// Fails with "Impossible d'ouvrir le fichier <path>" when the path does not name a readable
// regular file (a directory, FIFO, socket or device is never read, so reading cannot hang or
// go on forever), and with the capacity message when more than `limit` bytes come before the
// first zero byte.
TextBuffer readWholeFile(const std::string& path, std::size_t limit);

// The file's view text (Document::fromFileBytes of what readWholeFile reads), with the same
// failures; `capacity` is the longest text accepted, in bytes with CR LF line ends.
Document readDocument(const std::string& path, std::size_t capacity = Document::kMaxCapacity);

} // namespace ostrane
