// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "TestFiles.h"

#include "desktop/Process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace ostrane;

// A program started from its own copy of sleep(1), ended with the test.
class Sleeper {
public:
    explicit Sleeper(const std::string& program)
    {
        std::filesystem::copy_file("/bin/sleep", program);
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("60"), nullptr};
        EXPECT_EQ(::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, environ), 0);
    }
    Sleeper(const Sleeper&) = delete;
    Sleeper& operator=(const Sleeper&) = delete;
    ~Sleeper()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    std::string exeLink() const { return "/proc/" + std::to_string(pid_) + "/exe"; }

private:
    pid_t pid_ = 0;
};

// What becomes of the program's path when its file is replaced or removed while it runs, as a
// package upgrade or a rebuild does.
TEST(ProcessTest, ProgramFileBehindIsThePathTheProgramHasNow)
{
    if (::access("/proc/self/exe", F_OK) != 0)
        GTEST_SKIP() << "no /proc here, whose links name the programs that run";
    const struct {
        const char* name;
        const char* file;
        void (*change)(const std::string& program);
        bool stays;
    } cases[] = {
        {"untouched", "ostrane", [](const std::string&) {}, true},
        {"replaced by a rename", "ostrane",
         [](const std::string& program) {
             std::filesystem::copy_file("/bin/true", program + ".new");
             std::filesystem::rename(program + ".new", program);
         },
         true},
        {"removed", "ostrane", [](const std::string& program) { std::filesystem::remove(program); },
         false},
        {"replaced by a file that cannot run", "ostrane",
         [](const std::string& program) {
             std::filesystem::remove(program);
             std::filesystem::create_directory(program);
         },
         false},
        {"a name that ends like the system's mark", "ostrane (deleted)", [](const std::string&) {},
         true},
        {"that name, replaced", "ostrane (deleted)",
         [](const std::string& program) {
             std::filesystem::copy_file("/bin/true", program + ".new");
             std::filesystem::rename(program + ".new", program);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string program = dir.path(c.file);
        const Sleeper running(program);
        c.change(program);
        EXPECT_EQ(programFileBehind(running.exeLink()), c.stays ? program : "");
    }
}

// Containers and chroots may have no /proc: the program still knows its own path, which the
// desktop entry names.
TEST(ProcessTest, OwnExecutablePathWithoutProc)
{
    const std::string own = ownExecutablePath();
    ASSERT_FALSE(own.empty());
    const std::optional<int> differs =
        withoutProc([&] { return ownExecutablePath() == own ? 0 : 1; });
    if (!differs)
        GTEST_SKIP() << "covering /proc takes a mount namespace of the test's own, which only "
                        "root may make here";
    EXPECT_EQ(*differs, 0) << "not " << own;
}

} // namespace
