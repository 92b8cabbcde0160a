// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "files/ReadDocument.h"

#include "TestFiles.h"
#include "text/Failure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ostrane {
namespace {

// Turns the outcome of a read into a string that can be compared: the failure's message, or "no
// failure" when the read went through, so an unexpected success shows up as a mismatch. The
// default capacity of 1 MiB is far above the small files used with it, which leaves opening as the
// reason to fail.
std::string messageOf(const std::string& path, std::size_t capacity = 1 << 20)
{
    try {
        readDocument(path, capacity);
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "no failure";
}

TEST(ReadDocument, ReadsEveryByte)
{
    const TempDir dir;
    std::string all;
    // CR and LF are left out because a lone break comes back as CR LF, and zero because it comes
    // back as a blank; the other 253 values must come back unchanged. Byte 27, the escape, is
    // followed by 28 and not by "[", so it starts no colour code.
    for (int byte = 1; byte < 256; ++byte)
        if (byte != '\r' && byte != '\n')
            all += static_cast<char>(byte);
    EXPECT_EQ(readDocument(dir.write("all.bin", all)).text(), all);
    EXPECT_EQ(readDocument(dir.write("empty", "")).text(), "");
    // Names with blanks, and names that are not UTF-8, are paths like any other.
    EXPECT_EQ(readDocument(dir.write("with blanks.nfo", "x"), 16).text(), "x");
    EXPECT_EQ(readDocument(dir.write("caf\xE9.nfo", "y"), 16).text(), "y");
    // Larger than one read, with breaks of every kind across the reads' ends.
    std::string big;
    // Line lengths run from 0 to 96 while the breaks cycle through CR, LF and CR LF. As 97 and 3
    // share no factor, each length meets each kind of break within 291 lines, which puts the
    // breaks at shifting offsets.
    for (int i = 0; big.size() < (3u << 20); ++i)
        big += std::string(i % 97, 'a') + (i % 3 == 0 ? "\r" : i % 3 == 1 ? "\n" : "\r\n");
    // documentOf gets the same bytes in one piece, so a difference comes from how the file was
    // read and not from how breaks are converted.
    EXPECT_EQ(readDocument(dir.write("big", big)).text(), documentOf(big).text());
}

TEST(ReadDocument, ReadsOnlyTheStartWhenAsked)
{
    const TempDir dir;
    std::string big;
    for (int i = 0; big.size() < (1u << 20); ++i)
        big += std::string(i % 97, 'a') + (i % 2 == 0 ? "\n" : "\r\n");
    const std::string path = dir.write("big", big);
    // Within the first read, across reads, and more than the file holds.
    for (const std::size_t bytes :
         {std::size_t{100}, std::size_t{300} << 10, std::size_t{2} << 20}) {
        SCOPED_TRACE(bytes);
        // The sizes are 100, 307,200 and 2,097,152 bytes of a file just over 1 MiB. substr stops
        // at the end of the string, so the last size expects the whole text. A cut may fall inside
        // a line or between CR and LF; both sides are cut at the same byte.
        EXPECT_EQ(readDocumentStart(path, bytes).text(),
                  documentOf(std::string_view(big).substr(0, bytes)).text());
    }
}

TEST(ReadDocument, ReadsFilesThatDoNotKnowTheirSize)
{
    // Files under /proc say they are empty.
    if (::access("/proc/self/status", R_OK) != 0)
        GTEST_SKIP() << "no /proc here, whose files are the ones that do not know their size";
    // Looks for one field instead of comparing the text, since the contents differ from one
    // process to the next.
    EXPECT_NE(readDocument("/proc/self/status").text().find("Name:"), std::string_view::npos);
}

TEST(ReadDocument, ReadsPastAZeroByte)
{
    const TempDir dir;
    std::string bytes(3 << 20, 'a');
    bytes[10] = '\0';
    std::string shown = bytes;
    // Only the zero byte changes, into a blank; the length stays at 3 MiB and what follows is
    // still expected.
    shown[10] = ' ';
    EXPECT_EQ(readDocument(dir.write("zero", bytes)).text(), shown);
}

TEST(ReadDocument, ReadsAnsiArtAsItsPicture)
{
    const TempDir dir;
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
        bool colours;
    } cases[] = {
        {"art: codes carried out, wrapped at 80",
         "\x1b[0;1;31m" + std::string(85, '\xDB') + "\x1b[2;3Hx\x1a" + std::string(128, 'S'),
         std::string(80, '\xDB') + "\r\n\xDB\xDBx\xDB\xDB", true},
        {"a few colour codes keep the lines", "\x1b[1mTitle\x1b[0m " + std::string(90, '-'),
         "Title " + std::string(90, '-'), true},
        {"art whose blanks are zero bytes", std::string("\x1b[31mab\0cd", 11), "ab cd", true},
        {"arrows of code page 437 stay text", "\x1b back \x1b[ here", "\x1b back \x1b[ here",
         false},
    };
    for (const auto& c : cases) {
        const Document doc = readDocument(dir.write("art.ans", c.bytes));
        EXPECT_EQ(doc.text(), c.text) << c.name;
        EXPECT_EQ(doc.hasColours(), c.colours) << c.name;
    }
    // The SAUCE record gives the width and iCE colours, even to a read of the start only.
    std::string sauce = "\x1aSAUCE00" + std::string(83, ' ') + std::string(4, '\0');
    // The pieces after the 0x1A add up to the 128 bytes of a SAUCE record. The width is the byte
    // pair 0x28 0x00, low byte first, which is 40.
    sauce += std::string("\x01\x01\x28\x00\x00\x00", 6) + std::string(5, '\0') + '\x01';
    sauce += std::string(22, '\0');
    const std::string wide = dir.write("40.ans", "\x1b[5;44m" + std::string(50, 'x') + sauce);
    // The colour code takes 7 bytes and the letters 50, so a read of 57 bytes ends just before the
    // record. The width and the colours must still come from it.
    for (const std::size_t most : {SIZE_MAX, std::size_t{57}}) {
        const Document doc = readDocumentStart(wide, most);
        EXPECT_EQ(doc.line(0), std::string(40, 'x')) << most;
        // 44 selects blue, colour 4; with iCE colours the blink code 5 brightens the background
        // instead, which adds 8 and gives 12.
        EXPECT_EQ(backgroundOf(doc.colours()[0]), 12) << most; // bright blue
    }
    EXPECT_EQ(readDocument(wide).text(), std::string(40, 'x') + "\r\n" + std::string(10, 'x'));
    // A thumbnail reads only the start of art too.
    const std::string path = dir.write("long.ans", "\x1b[31mab\r\ncd\r\nef");
    // The colour code takes 5 bytes, "ab" and its break 4 more, so the tenth byte is the c.
    EXPECT_EQ(readDocumentStart(path, 10).text(), "ab\r\nc");
}

TEST(ReadDocument, RefusesWhatIsNotARegularFile)
{
    const TempDir dir;
    // An ordinary open of a FIFO for reading waits until a writer comes. None does here, so code
    // that opened it that way would hang the test.
    const std::string fifo = dir.path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The empty name stands for the folder itself, and the last path leads through a regular file.
    // /dev/zero and /dev/urandom never end, while /dev/null would pass for an empty text if only
    // its bytes counted.
    const std::string cases[] = {
        dir.path("missing.nfo"),
        dir.path(""),
        fifo,
        "/dev/zero",
        "/dev/urandom",
        "/dev/null",
        dir.write("file", "x") + "/below-a-file",
    };
    for (const std::string& path : cases)
        EXPECT_EQ(messageOf(path), "Impossible d'ouvrir le fichier " + path) << path;
}

TEST(ReadDocument, RefusesAFileOpenForWriting)
{
    const TempDir dir;
    const std::string path = dir.write("busy.nfo", "being written");
    // Linux grants no read lease on a file that is open for writing. Once this descriptor is
    // closed, the same path must be readable again.
    const int writer = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(messageOf(path), "Impossible d'ouvrir le fichier " + path);
    ::close(writer);
    EXPECT_EQ(readDocument(path, 64).text(), "being written");
}

TEST(ReadDocument, ReportsWhyAFileCannotBeShown)
{
    const TempDir dir;
    // With a capacity of 16, the first text is one byte too long at 17. The second has only 12
    // bytes, but its six breaks grow to CR LF and make 18, so the limit applies to the converted
    // text.
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {dir.write("big.nfo", "0123456789abcdefg"), "Le texte dépasse la capacité du mémo"},
        {dir.write("breaks.nfo", "1\n2\n3\n4\n5\n6\n"), "Le texte dépasse la capacité du mémo"},
        {dir.path("missing.nfo"), "Impossible d'ouvrir le fichier " + dir.path("missing.nfo")},
        {"/dev/zero", "Impossible d'ouvrir le fichier /dev/zero"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messageOf(c.path, 16), c.message) << c.path;
    // Exactly the capacity fits: 14 bytes become 16 with CR LF.
    EXPECT_EQ(readDocument(dir.write("exact.nfo", "0123456\n89abc\n"), 16).text(),
              "0123456\r\n89abc\r\n");
}

TEST(ReadDocument, RefusesAFileWhoseLeaseIsBrokenWhileRead)
{
    const TempDir dir;
    const std::string path = dir.write("watched.nfo", "first version");
    // Opening and reading are separate steps of FileToShow, which lets the test bring in a writer
    // between them.
    FileToShow file(path);
    // A writer arrives: the kernel starts taking the lease back and makes the writer wait.
    const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    // An open that succeeds means no lease stood in its way, so there is nothing to break and the
    // test cannot say anything.
    if (writer >= 0) {
        ::close(writer);
        GTEST_SKIP() << "this file system grants no read lease";
    }
    // A non-blocking open that meets a lease fails with this error, yet the lease break has begun.
    // Nothing that could change errno may come between the open and this check.
    ASSERT_EQ(errno, EWOULDBLOCK);
    try {
        file.read(1 << 20);
        // Without this line a read that throws nothing would let the test pass.
        ADD_FAILURE() << "read while a writer waited";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.what(), "Impossible d'ouvrir le fichier " + path);
    }
}

// Runs `act` in a child process as the user nobody, whom the system grants no lease on
// another user's file; returns the child's exit code.
int asNobody(const std::function<int()>& act)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first: once the process has given up root, it may no longer change its
        // group. Exit code 90 marks a switch that failed. _exit skips the exit handlers and the
        // stream buffers that the child shares with the test program after the fork.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(90);
        ::_exit(act());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal gives 100 plus its number, for example 111 for a segmentation
    // fault, which lies apart from the codes the callers use.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST(ReadDocument, WithoutALeaseAFileThatChangesWhileReadIsRefused)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "reading as another user, who gets no lease, needs root";
    // The folder is opened to 0755 so that the other user can pass through it to the file.
    const TempDir dir;
    ::chmod(dir.path("").c_str(), 0755);
    std::string original;
    for (int i = 0; original.size() < (2u << 20); ++i)
        original += "line " + std::to_string(i) + "\n";
    // The size of the text once each LF has become CR LF: one byte more per line.
    const std::size_t widened = original.size()
        + std::size_t(std::count(original.begin(), original.end(), '\n'));
    const struct {
        const char* name;
        // Returns whether the change took place, so that a write that failed is not taken for a
        // refusal. "rewritten in place" keeps the size, so the length alone cannot give it away.
        std::function<bool(int fd)> change; // on a descriptor open for writing
        bool refused;
    } cases[] = {
        {"unchanged", [](int) { return true; }, false},
        {"truncated", [&](int fd) { return ::ftruncate(fd, off_t(original.size() / 2)) == 0; },
         true},
        {"grown past the slack",
         [&](int fd) {
             const std::string more(3 << 20, 'x');
             return ::pwrite(fd, more.data(), more.size(), off_t(original.size()))
                 == ssize_t(more.size());
         },
         true},
        {"grown a little",
         [&](int fd) { return ::pwrite(fd, "more\n", 5, off_t(original.size())) == 5; }, true},
        {"rewritten in place", [](int fd) { return ::pwrite(fd, "LINE", 4, 0) == 4; }, true},
    };
    for (const auto& c : cases) {
        // Written afresh for each row, because the row before may have changed it. Mode 0666 lets
        // the other user open it for writing.
        const std::string path = dir.write("shared.nfo", original);
        ::chmod(path.c_str(), 0666);
        // An old modification time, so that a rewrite within the same clock tick still shows.
        const timespec old[2] = {{1'000'000, 0}, {1'000'000, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), old, 0);
        // Expectations that fail in the child would not reach the parent's results, so the outcome
        // travels as an exit code: 0 read in full, 1 refused with the expected message, 2 a text
        // of another size, 3 another message, 91 no writer, 92 no change.
        const int code = asNobody([&] {
            try {
                FileToShow file(path);
                // The order matters: the file is opened for reading first, changed second and read
                // last. This open would wait if a lease were held, which is why the child runs as
                // a user who gets none.
                const int writer = ::open(path.c_str(), O_WRONLY);
                if (writer < 0)
                    return 91;
                const bool changed = c.change(writer);
                ::close(writer);
                if (!changed)
                    return 92;
                return file.read(Document::kMaxCapacity).text().size() == widened ? 0 : 2;
            } catch (const Failure& failure) {
                return std::string(failure.what()) == "Impossible d'ouvrir le fichier " + path ? 1
                                                                                               : 3;
            }
        });
        EXPECT_EQ(code, c.refused ? 1 : 0) << c.name;
    }
}

} // namespace
} // namespace ostrane
