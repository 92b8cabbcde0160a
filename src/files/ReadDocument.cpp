// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "files/ReadDocument.h"

#include "files/FileFailures.h"
#include "files/ReadFile.h"
#include "text/AnsiArt.h"
#include "text/Sauce.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace ostrane {

namespace {

// A writer that opens the file while we hold the lease makes the kernel signal us (SIGIO by
// default, which would end the program) and then waits until we close; we close as soon as the
// bytes are in, so the signal itself is not needed.
void ignoreLeaseBreakSignal()
{
    static const bool once = [] {
        std::signal(SIGIO, SIG_IGN);
        return true;
    }();
    static_cast<void>(once);
}

bool sameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

FileToShow::FileToShow(const std::string& path)
    // Non-blocking, so that opening a FIFO does not wait for a writer; it is refused below.
    : path_(path),
      fd_(openToRead(path))
{
    if (fd_ < 0 || ::fstat(fd_, &opened_) != 0 || !S_ISREG(opened_.st_mode)) {
        if (fd_ >= 0)
            ::close(fd_);
        throw cannotOpen(path);
    }
    ignoreLeaseBreakSignal();
    leased_ = ::fcntl(fd_, F_SETLEASE, F_RDLCK) == 0;
    // EAGAIN: another program has the file open for writing. Other refusals (a file of another
    // owner, a file system without leases) leave the file unguarded, and the checks after the
    // read tell whether it changed.
    if (!leased_ && (errno == EAGAIN || errno == EBUSY)) {
        ::close(fd_);
        throw cannotOpen(path);
    }
}

FileToShow::~FileToShow()
{
    ::close(fd_); // closing also gives the lease back
}

bool FileToShow::changedSinceOpened() const
{
    if (leased_ && ::fcntl(fd_, F_GETLEASE) != F_RDLCK)
        return true; // a writer is waiting, or the kernel took the lease back
    struct stat now {};
    return ::fstat(fd_, &now) != 0 || now.st_size != opened_.st_size
        || !sameTime(now.st_mtim, opened_.st_mtim) || !sameTime(now.st_ctim, opened_.st_ctim);
}

Document FileToShow::read(std::size_t capacity, std::size_t most)
{
    // The size is what the file held when opened; files under /proc say 0 and are read up to
    // the slack. A file that gives more than that has grown while read.
    constexpr std::size_t kSlack = std::size_t{1} << 20;
    constexpr std::size_t kChunk = std::size_t{256} << 10;
    const auto size = static_cast<std::size_t>(opened_.st_size);
    const std::size_t limit = size + kSlack;
    DocumentBuilder builder(capacity, std::min(size, most));
    std::size_t total = 0;
    // An escape byte may begin the sequences of ANSI art, which only the file's own bytes
    // tell: art is read from them at the first escape, and its text is not taken further.
    bool artChecked = false;
    const auto art = [&]() -> std::optional<Document> {
        if (artChecked || !builder.sawEscape())
            return std::nullopt;
        artChecked = true;
        return readArt(capacity, std::min(limit, most));
    };
    while (total < most) {
        // One byte more than the limit allows, to tell a file that grew past it.
        const std::span<char> room =
            builder.room(std::min({kChunk, limit + 1 - total, most - total}));
        const ssize_t got = readSome(fd_, room.data(), room.size());
        if (got < 0)
            throw cannotOpen(path_);
        if (got == 0)
            break;
        total += static_cast<std::size_t>(got);
        if (total > limit)
            throw cannotOpen(path_);
        builder.take(static_cast<std::size_t>(got));
        if (std::optional<Document> picture = art()) {
            if (changedSinceOpened())
                throw cannotOpen(path_);
            return std::move(*picture);
        }
    }
    Document document = builder.finish();
    if (std::optional<Document> picture = art())
        document = std::move(*picture);
    if (changedSinceOpened())
        throw cannotOpen(path_);
    return document;
}

LargeArray<char> FileToShow::readBytes(std::size_t from, std::size_t most) const
{
    // Room for what the file held when opened, so that its bytes are read once, into memory
    // taken once; a file that says less (those under /proc say 0) grows it chunk by chunk.
    constexpr std::size_t kChunk = std::size_t{256} << 10;
    const auto size = static_cast<std::size_t>(opened_.st_size);
    LargeArray<char> bytes;
    bytes.reserve(std::min(most, (size > from ? size - from : 0) + kChunk));
    for (;;) {
        const std::size_t at = bytes.size();
        const std::size_t want = std::min(kChunk, most - at);
        if (want == 0)
            break;
        if (bytes.capacity() - at < want)
            bytes.reserve(std::max(at + want, 2 * bytes.capacity()));
        const ssize_t got = ::pread(fd_, bytes.data() + at, want, static_cast<off_t>(from + at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw cannotOpen(path_);
        if (got == 0)
            break;
        bytes.setSize(at + static_cast<std::size_t>(got));
    }
    return bytes;
}

std::optional<Document> FileToShow::readArt(std::size_t capacity, std::size_t most) const
{
    const LargeArray<char> bytes = readBytes(0, most);
    std::string_view art(bytes.data(), bytes.size());
    // The SAUCE record says the art's width and whether blink means a bright background; it is
    // at the file's end, which a read of the start only reads apart.
    const auto size = static_cast<std::size_t>(opened_.st_size);
    const bool whole = bytes.size() >= size;
    const LargeArray<char> tail = whole
        ? LargeArray<char>()
        : readBytes(size - std::min(size, kMaxTrailer), kMaxTrailer);
    const Trailer trailer =
        trailerOf(whole ? art.substr(art.size() - std::min(art.size(), kMaxTrailer))
                        : std::string_view(tail.data(), tail.size()));
    if (whole)
        art.remove_suffix(trailer.size);
    const bool character = trailer.sauce && trailer.sauce->dataType == Sauce::kCharacter;
    const std::size_t width = character
        ? static_cast<std::size_t>(trailer.sauce->columns().value_or(0))
        : 0;
    return readIfAnsiArt(art, width, character && trailer.sauce->iceColors(), capacity);
}

Document readDocument(const std::string& path, std::size_t capacity)
{
    return FileToShow(path).read(capacity);
}

Document readDocumentStart(const std::string& path, std::size_t bytes)
{
    return FileToShow(path).read(Document::kMaxCapacity, bytes);
}

} // namespace ostrane
