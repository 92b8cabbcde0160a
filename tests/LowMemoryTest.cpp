// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

// Loading, painting and copying with little memory, each in a child process whose address space
// is limited (setrlimit), so that this process keeps its own.
#include "Application.h"
#include "files/ReadDocument.h"
#include "view/TextView.h"

#include "TestFiles.h"
#include "WidgetHelpers.h"
#include "text/CodePage.h"
#include "text/Failure.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <new>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ostrane {
namespace {

constexpr std::size_t MiB = std::size_t{1} << 20;

// Lets the process map `extra` more bytes than it has now. Only the soft limit moves, so that
// liftLimit() can raise it again.
void limitAddressSpace(std::size_t extra)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = static_cast<rlim_t>(processStatusBytes("VmSize")) + extra;
    ::setrlimit(RLIMIT_AS, &limit);
}

void liftLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_AS, &limit);
}

void useTwoProcessorsAtMost()
{
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) <= 2)
        return;
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < 2; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &two);
            ++kept;
        }
    ::sched_setaffinity(0, sizeof two, &two);
}

// Runs `scenario` in a child process with the program's application object on Qt's offscreen
// platform, at `scaleFactor` (QT_SCALE_FACTOR) when one is given. The scenario returns an empty
// string when all went as it should, else what went wrong; a crash is reported with its signal,
// and a child that has not answered within kChildDeadline is ended and reported, so that a hang
// fails its test instead of stalling the run.
constexpr std::chrono::seconds kChildDeadline{30};

std::string inChild(const std::function<std::string()>& scenario, const char* scaleFactor = nullptr)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        // Qt's painting threads must fit in the room the scenarios leave. Its thread pool
        // starts as many as the processors the process may use, with 8 MiB of stack each: two
        // at most here, whatever the machine. They allocate from the one heap: a heap of their
        // own would reserve 64 MiB of address space at a thread's first allocation.
        useTwoProcessorsAtMost();
        ::mallopt(M_ARENA_MAX, 1);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (scaleFactor)
            qputenv("QT_SCALE_FACTOR", scaleFactor);
        int argc = 1;
        char name[] = "low_memory_tests";
        char* argv[] = {name, nullptr};
        std::string result;
        {
            Application application(argc, argv);
            result = scenario();
        }
        if (::write(pipe[1], result.data(), result.size()) < 0)
            ::_exit(2);
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string result;
    bool finished = false;
    const auto deadline = std::chrono::steady_clock::now() + kChildDeadline;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd answer{pipe[0], POLLIN, 0};
        const int ready = ::poll(&answer, 1, int(std::max<std::int64_t>(0, left.count())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[512];
        const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
        if (got <= 0) {
            finished = got == 0;
            break;
        }
        result.append(buffer, std::size_t(got));
    }
    ::close(pipe[0]);
    if (!finished)
        ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!finished)
        return "the child did not finish within " + std::to_string(kChildDeadline.count()) + " s";
    if (WIFSIGNALED(status))
        return "the child ended on signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) != 0)
        return "the child exited with " + std::to_string(WEXITSTATUS(status));
    return result;
}

// The text of every error box that opens while this lives; each is closed with OK.
class ErrorBoxes {
public:
    ErrorBoxes()
        : inspect_([this](QWidget* modal) {
              if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                  texts_ += box->text();
                  box->button(QMessageBox::Ok)->click();
              }
          })
    {
    }
    const QStringList& texts() const { return texts_; }

private:
    QStringList texts_;
    OnModal inspect_;
};

class LowMemory : public testing::Test {
protected:
    void SetUp() override
    {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space and ends the "
                        "program when memory runs out instead of throwing std::bad_alloc; "
                        "scripts/test runs this suite again in a build without sanitizers "
                        "(build-lowmem)";
#endif
    }
};

TEST_F(LowMemory, CopyingALargeSelectionTakesNoMemoryAndAPasteThatCannotBeMadeIsReported)
{
    const std::string result = inChild([]() -> std::string {
        TextView view;
        view.resize(400, 300);
        view.show();
        std::string raw;
        while (raw.size() < 64 * MiB)
            raw += "\xC9\xCD\xCD\xBB Caf\x82 \xB0\xB1\xB2\xDB\r\n";
        view.setDocument(Document::fromFileBytes(raw, Document::kMaxCapacity));
        const std::size_t size = utf16Size(view.document().text());
        raw = std::string();
        const ErrorBoxes boxes;

        // The selection takes 120 MiB as UTF-16 and more as UTF-8, more than the 96 MiB left:
        // copying must need none of it. What else runs meanwhile fits: Qt's painting threads
        // (8 MiB of stack each), the error box.
        limitAddressSpace(96 * MiB);
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        QCoreApplication::processEvents();
        if (!boxes.texts().isEmpty())
            return "copying failed: " + boxes.texts().join('|').toStdString();
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        if (!copied || !copied->hasText())
            return "nothing on the clipboard";

        // Pasting it here needs that memory: nothing is pasted and the user is told.
        if (!QGuiApplication::clipboard()->text().isEmpty())
            return "a paste was made without memory for it";
        if (!QTest::qWaitFor([&] { return !boxes.texts().isEmpty(); }, 5000))
            return "no error box after a paste without memory";
        if (boxes.texts() != QStringList{QString::fromUtf8("Mémoire insuffisante.")})
            return "error box: " + boxes.texts().join('|').toStdString();

        // With memory again, the same clipboard pastes the whole selection.
        liftLimit();
        const QString pasted = QGuiApplication::clipboard()->text();
        if (std::size_t(pasted.size()) != size
            || !pasted.startsWith(QString::fromUtf8("╔══╗ Café ░▒▓█")))
            return "the paste is not the selection";
        return {};
    });
    EXPECT_EQ(result, "");
}

TEST_F(LowMemory, AFrameThatCannotBeAllocatedIsPaintedLater)
{
    // At a fractional scale the cells do not fall on whole pixels of the window's image, and
    // the view composes each frame in an image of its own before drawing it there.
    const std::string result = inChild(
        []() -> std::string {
            TextView view;
            std::string raw;
            for (int i = 0; i < 400; ++i)
                raw += std::string(400, '\xDB') + "\r\n";
            view.setDocument(Document::fromFileBytes(raw, Document::kMaxCapacity));
            view.resize(300, 200);
            view.show();
            view.viewport()->repaint();

            // 2700 x 2700 logical pixels are 4050 x 4050 device pixels: 63 MiB for the
            // window's image, which fits, and as much again for the view's frame, which does
            // not.
            limitAddressSpace(96 * MiB);
            view.resize(2700, 2700);
            view.viewport()->repaint();
            QCoreApplication::processEvents();

            liftLimit();
            const QImage shown = view.viewport()->grab().toImage();
            if (shown.isNull())
                return "no image of the view";
            const qreal ratio = shown.devicePixelRatio();
            const QSizeF cell = view.cellSize();
            const QPoint farCell(int(300.5 * cell.width() * ratio),
                                 int(160.5 * cell.height() * ratio));
            if (farCell.x() >= shown.width() || farCell.y() >= shown.height())
                return "the view is smaller than asked";
            if (shown.pixel(farCell) != qRgb(255, 255, 255))
                return "the blocks are not painted once memory is back";
            return {};
        },
        "1.5");
    EXPECT_EQ(result, "");
}

TEST_F(LowMemory, AFileIsReadIntoTheRoomItNeedsAndAFailedAllocationIsMemoryNotCapacity)
{
    const TempDir dir;
    std::string lines;
    for (int i = 0; lines.size() < 64 * MiB; ++i)
        lines += "line " + std::to_string(i) + std::string(70, '\xB1') + "\r\n";
    const std::string path = dir.write("half-capacity.nfo", lines);
    const std::size_t size = lines.size();
    const std::size_t capacity = 2 * size;
    lines = std::string();
    const struct {
        const char* name;
        std::size_t room;
        std::string expected;
    } cases[] = {
        {"room for the text once and a half", 96 * MiB, "read"},
        {"room for half the text", 32 * MiB, "out of memory"},
    };
    for (const auto& c : cases) {
        const std::string result = inChild([&]() -> std::string {
            limitAddressSpace(c.room);
            try {
                return readDocument(path, capacity).text().size() == size ? "read" : "short";
            } catch (const std::bad_alloc&) {
                return "out of memory";
            } catch (const Failure& failure) {
                return failure.what();
            }
        });
        EXPECT_EQ(result, c.expected) << c.name;
    }
}

} // namespace
} // namespace ostrane
