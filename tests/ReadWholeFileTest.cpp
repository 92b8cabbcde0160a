/*
 * Checks readWholeFile against real files: the bytes must come back unchanged, and what cannot be
 * read must end in a Failure with a set message. The tests make their files in a TempDir, and
 * messageOf turns a failed read into a string to compare. The limit counts bytes of the file, and
 * a file of exactly that size still passes. The last test goes through readDocument instead, where
 * the capacity applies to the text after its breaks have become CR LF.
 */
#include "platform/ReadWholeFile.h"

#include "TestFiles.h"
#include "text/Failure.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrane {
namespace {

// Gives "no failure" when the read succeeds, so a missing refusal shows up as a mismatch.
std::string messageOf(const std::string& path, std::size_t limit = 1 << 20)
{
    try {
        readWholeFile(path, limit);
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "no failure";
}

TEST(ReadWholeFile, ReadsEveryByte)
{
    const TempDir dir;
    std::string all;
    // CR and LF are included, since the bytes are compared without any conversion of breaks.
    for (int byte = 1; byte < 256; ++byte)
        all += static_cast<char>(byte);
    EXPECT_EQ(readWholeFile(dir.write("all.bin", all), 1 << 20).view(), all);
    EXPECT_EQ(readWholeFile(dir.write("empty", ""), 1 << 20).view(), "");
    // Names with blanks, and names that are not UTF-8, are paths like any other.
    EXPECT_EQ(readWholeFile(dir.write("with blanks.nfo", "x"), 16).view(), "x");
    EXPECT_EQ(readWholeFile(dir.write("caf\xE9.nfo", "y"), 16).view(), "y");
}

TEST(ReadWholeFile, ReadsFilesThatDoNotKnowTheirSize)
{
    // Files under /proc say they are empty.
    EXPECT_NE(readWholeFile("/proc/self/status", 1 << 20).view().find("Name:"),
              std::string_view::npos);
}

TEST(ReadWholeFile, StopsAtTheFirstZeroByte)
{
    const TempDir dir;
    std::string bytes(3 << 20, 'a');
    bytes[10] = '\0';
    // What follows the zero byte is not read, however long, so the limit does not apply.
    const TextBuffer read = readWholeFile(dir.write("zero", bytes), 1024);
    // Only an upper bound, as the size after the zero byte is left open. The next check covers 11
    // bytes, the zero at index 10 included.
    EXPECT_LE(read.size(), bytes.size());
    EXPECT_EQ(read.view().substr(0, 11), bytes.substr(0, 11));
}

TEST(ReadWholeFile, RefusesWhatIsNotARegularFile)
{
    const TempDir dir;
    const std::string fifo = dir.path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The empty name gives the folder itself, and the last path leads through a regular file.
    const std::string cases[] = {
        dir.path("missing.nfo"), dir.path(""), fifo, "/dev/zero", "/dev/urandom", "/dev/null",
        dir.write("file", "x") + "/below-a-file",
    };
    for (const std::string& path : cases)
        EXPECT_EQ(messageOf(path), "Impossible d'ouvrir le fichier " + path) << path;
}

TEST(ReadWholeFile, RefusesAFileOpenForWriting)
{
    const TempDir dir;
    const std::string path = dir.write("busy.nfo", "being written");
    const int writer = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(messageOf(path), "Impossible d'ouvrir le fichier " + path);
    ::close(writer);
    EXPECT_EQ(readWholeFile(path, 64).view(), "being written");
}

TEST(ReadWholeFile, FailsOverTheLimitWithoutReadingOn)
{
    const TempDir dir;
    const std::string path = dir.write("big", std::string(5 << 20, 'x'));
    EXPECT_EQ(messageOf(path, 1 << 20), "Le texte dépasse la capacité du mémo");
    // The same 5 MiB file passes when the limit equals its size, so the failure above came from
    // the limit alone.
    EXPECT_EQ(readWholeFile(path, 5 << 20).size(), 5u << 20);
}

TEST(ReadDocument, ReportsWhyAFileCannotBeShown)
{
    const TempDir dir;
    // 17 bytes exceed 16 directly; the 12 bytes of the second file do so only as 18, after six
    // breaks have grown to CR LF.
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {dir.write("big.nfo", "0123456789abcdefg"), "Le texte dépasse la capacité du mémo"},
        {dir.write("breaks.nfo", "1\n2\n3\n4\n5\n6\n"), "Le texte dépasse la capacité du mémo"},
        {dir.path("missing.nfo"), "Impossible d'ouvrir le fichier " + dir.path("missing.nfo")},
        {"/dev/zero", "Impossible d'ouvrir le fichier /dev/zero"},
    };
    for (const auto& c : cases) {
        try {
            readDocument(c.path, 16);
            // Names the path when nothing was thrown; the catch below takes only Failure, so this
            // line does not reach it.
            ADD_FAILURE() << c.path << " was read";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.what(), c.message);
        }
    }
    // Exactly the capacity fits: 14 bytes become 16 with CR LF.
    EXPECT_EQ(readDocument(dir.write("exact.nfo", "0123456\n89abc\n"), 16).text(),
              "0123456\r\n89abc\r\n");
}

} // namespace
} // namespace ostrane
