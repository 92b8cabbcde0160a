// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include "text/Document.h"
#include "text/LargeArray.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace ostrane {

// A file opened to be shown: a regular file, under a read lease where the system grants one,
// so that no other program writes it while it is read. It is open while this lives.
//
// Opening fails with "Impossible d'ouvrir le fichier <path>" when the path does not name a
// readable regular file (a directory, FIFO, socket or device is never read, so reading cannot
// hang or go on forever) or when another program holds it open for writing.
class FileToShow {
public:
    explicit FileToShow(const std::string& path);
    FileToShow(const FileToShow&) = delete;
    FileToShow& operator=(const FileToShow&) = delete;
    ~FileToShow();

    // Reads the file into view text, or only its first `most` bytes; a file with escape
    // sequences of ANSI art (ansiUse) becomes the picture they draw, in colour. Fails with
    // "Impossible d'ouvrir le fichier <path>" when the file changed while it was read (written,
    // grown, truncated, or its lease broken: a silent half text is never shown), and with the
    // capacity message as soon as the text passes `capacity`.
    Document read(std::size_t capacity, std::size_t most = SIZE_MAX);

private:
    bool changedSinceOpened() const;
    // At most `most` of the file's bytes from offset `from`, as they are.
    LargeArray<char> readBytes(std::size_t from, std::size_t most) const;
    // The picture of the file's first `most` bytes when they are ANSI art.
    std::optional<Document> readArt(std::size_t capacity, std::size_t most) const;

    std::string path_;
    int fd_;
    struct stat opened_ {};
    bool leased_ = false;
};

// The view text of the file at `path` (FileToShow's open and read), with the same failures.
Document readDocument(const std::string& path, std::size_t capacity = Document::kMaxCapacity);

// The view text of the first `bytes` bytes of the file at `path`, for what shows only the top of
// a file: the rest of it is never read.
Document readDocumentStart(const std::string& path, std::size_t bytes);

} // namespace ostrane
