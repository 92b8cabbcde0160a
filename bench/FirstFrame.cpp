// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

// Times a program from its launch to its first frame that shows something bright, on the X
// server in $DISPLAY: starts PROGRAM [FILE], finds its window by _NET_WM_PID, and samples a
// strip at the top of the window until enough bright pixels show there (the glyphs of a
// text's first lines on a dark view). The clock starts just before the program is spawned,
// so the time includes loading the program and Qt, making the window, reading the file and
// painting.
//
//   bench_first_frame PROGRAM [FILE]
//
// Prints "window_ms W text_ms T peak_kib P cpu_ms C": when the window was first seen mapped,
// when its first bright frame, and the program's peak resident memory and processor time (user
// and system, all threads) until then. The processor time is the steadier figure on a machine
// that other work keeps busy.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Windows vanish and resize while we look at them; a failed request just means "not yet".
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

bool hasPid(Display* display, Window window, Atom pidAtom, pid_t pid)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data)
            != Success
        || !data)
        return false;
    const bool same = format == 32 && count == 1
        && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
    XFree(data);
    return same;
}

// The viewable window of process `pid` under `parent` (the window manager reparents it, so
// the search goes down the tree).
Window findWindow(Display* display, Window parent, Atom pidAtom, pid_t pid, int depth = 0)
{
    Window root, up, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (hasPid(display, children[i], pidAtom, pid)
            && XGetWindowAttributes(display, children[i], &attributes)
            && attributes.map_state == IsViewable)
            found = children[i];
        else if (depth < 3)
            found = findWindow(display, children[i], pidAtom, pid, depth + 1);
    }
    if (children)
        XFree(children);
    return found;
}

// Whether the strip under the window's top edge has glyphs: enough bright pixels, where an
// empty view is all background.
bool showsText(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.width < 100
        || attributes.height < 60)
        return false;
    const unsigned int width = static_cast<unsigned int>(std::min(400, attributes.width - 40));
    XImage* image = XGetImage(display, window, 4, 4, width, 24, AllPlanes, ZPixmap);
    if (!image)
        return false;
    int bright = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            if (((pixel >> 16) & 0xFF) > 0x80 || ((pixel >> 8) & 0xFF) > 0x80
                || (pixel & 0xFF) > 0x80)
                ++bright;
        }
    XDestroyImage(image);
    return bright >= 200;
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s PROGRAM [FILE]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const Window root = DefaultRootWindow(display);

    char* childArgv[] = {argv[1], argc > 2 ? argv[2] : nullptr, nullptr};
    pid_t pid;
    const Clock::time_point start = Clock::now();
    if (posix_spawn(&pid, argv[1], nullptr, nullptr, childArgv, environ) != 0) {
        std::perror("posix_spawn");
        return 2;
    }

    Window window = 0;
    double windowMs = -1, textMs = -1;
    while (millisecondsSince(start) < 30000) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "the program ended before showing anything\n");
            return 1;
        }
        if (!window) {
            window = findWindow(display, root, pidAtom, pid);
            if (window)
                windowMs = millisecondsSince(start);
        }
        if (window && showsText(display, window)) {
            textMs = millisecondsSince(start);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(pid, SIGTERM);
    rusage usage{};
    wait4(pid, nullptr, 0, &usage);
    XCloseDisplay(display);
    if (textMs < 0) {
        std::fprintf(stderr, "nothing seen within 30 s (window %s)\n",
                     window ? "seen" : "not seen");
        return 1;
    }
    const auto milliseconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    std::printf("window_ms %.1f text_ms %.1f peak_kib %ld cpu_ms %.1f\n", windowMs, textMs,
                usage.ru_maxrss, milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime));
    return 0;
}
