#include "platform/ReadWholeFile.h"

#include "text/Failure.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrane {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_); // closing also gives the lease back
    }
    int get() const { return fd_; }

private:
    int fd_;
};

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

// True when the file may be read: a lease was granted, or the system grants none for it (a
// file of another owner, a network file system). False when another program has it open for
// writing.
bool takeReadLease(int fd)
{
    ignoreLeaseBreakSignal();
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0)
        return true;
    return errno != EAGAIN && errno != EBUSY;
}

ssize_t readSome(int fd, char* into, std::size_t count)
{
    ssize_t got;
    do
        got = ::read(fd, into, count);
    while (got < 0 && errno == EINTR);
    return got;
}

} // namespace

TextBuffer readWholeFile(const std::string& path, std::size_t limit)
{
    // Non-blocking, so that opening a FIFO does not wait for a writer; it is refused below.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)
        || !takeReadLease(file.get()))
        throw cannotOpen(path);

    constexpr std::size_t kChunk = std::size_t{1} << 20;
    // The size is a hint only: files under /proc say 0 and a file may grow while it is read.
    // Twice the size is reserved, so that widening lone line breaks to CR LF never moves the
    // text (room never written costs no memory); the slack lets the read that finds the end
    // fit without growing the buffer.
    constexpr std::size_t kSlack = std::size_t{1} << 16;
    TextBuffer bytes;
    bytes.reserve(2 * std::min<std::size_t>(static_cast<std::size_t>(info.st_size), limit) + kSlack);
    for (;;) {
        if (bytes.size() == bytes.capacity())
            bytes.reserve(bytes.capacity() + std::max(bytes.capacity() / 2, kChunk));
        const std::size_t want = std::min(kChunk, bytes.capacity() - bytes.size());
        char* into = bytes.data() + bytes.size();
        const ssize_t got = readSome(file.get(), into, want);
        if (got < 0)
            throw cannotOpen(path);
        if (got == 0)
            break;
        const auto count = static_cast<std::size_t>(got);
        const void* zero = std::memchr(into, 0, count);
        bytes.resize(bytes.size() + count);
        if (zero)
            break;
        if (bytes.size() > limit)
            throw overCapacity();
    }
    return bytes;
}

Document readDocument(const std::string& path, std::size_t capacity)
{
    return Document::fromFileBytes(readWholeFile(path, capacity), capacity);
}

} // namespace ostrane
