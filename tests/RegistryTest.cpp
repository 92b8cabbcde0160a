// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "ScopedVariable.h"
#include "TestFiles.h"

#include "store/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace ostrane;

// Checks the registry store through the file it leaves on disk. The fixture points XDG_CONFIG_HOME
// at a temporary folder, so Registry works on a file that the tests can prepare, damage and
// compare byte for byte. A test sets the root key, opens a key, then reads or writes values; the
// result is taken straight from the file or through a second Registry that has to find it there. A
// key that cannot be opened gives false, while a refused write throws. One test runs Registry in
// forked processes that share the one file.
std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to compare with
    // kStoreAndItsLock, where '.' comes before 'H'.
    std::sort(names.begin(), names.end());
    return names;
}

class RegistryTest : public testing::Test {
protected:
    std::string store() const { return dir.path("config/ostrane/HKEY_CURRENT_USER.reg"); }
    // Creates the folders first, which does nothing when they exist, so a test may call this again
    // to replace the store under an open Registry.
    void writeStore(const std::string& bytes) const
    {
        std::filesystem::create_directories(dir.path("config/ostrane"));
        dir.write("config/ostrane/HKEY_CURRENT_USER.reg", bytes);
    }

    // Must stay declared before config, whose initializer asks it for a path. Members are
    // destroyed in reverse order, so the folder also outlives the variable that points to it.
    TempDir dir;
    const ScopedVariable config{"XDG_CONFIG_HOME", dir.path("config")};
};

const std::string kHeader = "Windows Registry Editor Version 5.00\n\n";
// What the store's folder holds after a change: no temporary file.
const std::vector<std::string> kStoreAndItsLock{".ostrane-lock", "HKEY_CURRENT_USER.reg"};

// The settings folder's rules (the XDG variable, then HOME) are UserFolders' and checked there:
// the store is one file under that folder, and there is none without it.
TEST(RegistryStorePathTest, IsAFileInTheUserSettingsFolder)
{
    {
        const ScopedVariable xdg("XDG_CONFIG_HOME", "/x/config");
        EXPECT_EQ(userStorePath(), "/x/config/ostrane/HKEY_CURRENT_USER.reg");
    }
    // The first variable's scope has ended here, so this one starts from the surrounding
    // environment. HOME has to go too, or the settings folder would be derived from it.
    const ScopedVariable xdg("XDG_CONFIG_HOME", std::nullopt);
    const ScopedVariable home("HOME", std::nullopt);
    EXPECT_EQ(userStorePath(), "");
}

TEST_F(RegistryTest, OpeningCreatesTheKeyInTheFileOnce)
{
    {
        Registry registry;
        registry.setRootKey(RootKey::HKEY_CURRENT_USER);
        EXPECT_TRUE(registry.openKey("\\SOFTWARE\\Pellvard\\Ostrane"));
        EXPECT_FALSE(registry.valueExists("fond"));
        EXPECT_EQ(registry.getDataType("fond"), REG_NONE);
    }
    const std::string created = kHeader + "[HKEY_CURRENT_USER\\SOFTWARE\\Pellvard\\Ostrane]\n";
    EXPECT_EQ(readBytes(store()), created);
    EXPECT_EQ(filesIn(dir.path("config/ostrane")), kStoreAndItsLock);

    Registry other;
    other.setRootKey(RootKey::HKEY_CURRENT_USER);
    // The path differs from the stored one in letter case alone. It has to match the existing key,
    // whose first spelling stays in the file.
    EXPECT_TRUE(other.openKey("\\Software\\pellvard\\OSTRANE"));
    EXPECT_EQ(readBytes(store()), created) << "an existing key is not added again";
}

TEST_F(RegistryTest, PathsStartAtTheRootOrGoOnFromTheOpenKey)
{
    Registry registry;
    registry.setRootKey(RootKey::HKEY_CURRENT_USER);
    EXPECT_TRUE(registry.openKey("\\A"));
    // No leading backslash, so the path goes on from A and gives A\B\C. After closeKey there is no
    // key to go on from, and "E" lands directly under the root.
    EXPECT_TRUE(registry.openKey("B\\C"));
    EXPECT_TRUE(registry.openKey("\\D"));
    registry.closeKey();
    EXPECT_TRUE(registry.openKey("E"));
    std::vector<std::string> paths;
    for (const RegistryKey& key : RegistryText::parse(readBytes(store())).keys())
        paths.push_back(key.path);
    // A\B is not listed: opening A\B\C writes a line for the full path and none for the levels
    // between.
    EXPECT_EQ(paths,
              (std::vector<std::string>{"HKEY_CURRENT_USER\\A", "HKEY_CURRENT_USER\\A\\B\\C",
                                        "HKEY_CURRENT_USER\\D", "HKEY_CURRENT_USER\\E"}));
}

TEST_F(RegistryTest, ValuesAreReadBackWithTheirTypesWhateverTheLetterCase)
{
    {
        Registry registry;
        registry.setRootKey(RootKey::HKEY_CURRENT_USER);
        registry.openKey("\\Software\\Pellvard\\Ostrane");
        registry.writeInteger("Fond", 2);
        // A negative integer is stored as its 32-bit two's complement, so -2 becomes fffffffe and
        // has to come back as -2 below.
        registry.writeInteger("Negative", -2);
        // The value with the empty name is the key's default one, written as @ instead of a quoted
        // name.
        registry.writeString("", "\"quoted\" text");
    }
    EXPECT_EQ(readBytes(store()),
              kHeader
                  + "[HKEY_CURRENT_USER\\Software\\Pellvard\\Ostrane]\n"
                    "\"Fond\"=dword:00000002\n\"Negative\"=dword:fffffffe\n"
                    "@=\"\\\"quoted\\\" text\"\n");
    EXPECT_EQ(filesIn(dir.path("config/ostrane")), kStoreAndItsLock);

    Registry registry;
    registry.setRootKey(RootKey::HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.openKey("\\SOFTWARE\\PELLVARD\\ostrane"));
    EXPECT_TRUE(registry.valueExists("fond"));
    EXPECT_EQ(registry.getDataType("FOND"), REG_DWORD);
    EXPECT_EQ(registry.readInteger("fond"), 2);
    EXPECT_EQ(registry.readInteger("negative"), -2);
    EXPECT_EQ(registry.getDataType(""), REG_SZ);
    try {
        registry.readInteger("");
        // ADD_FAILURE records a failure without throwing, so the handler below sees nothing but
        // what readInteger threw.
        ADD_FAILURE() << "a string read as an integer";
    } catch (const std::exception& failure) {
        EXPECT_STREQ(failure.what(), "Type de données incorrect pour ''");
    }
}

TEST_F(RegistryTest, AWriteKeepsWhatAnotherProgramChangedMeanwhile)
{
    writeStore("[HKEY_CURRENT_USER\\Software\\Pellvard\\Ostrane]\n");
    Registry registry;
    registry.setRootKey(RootKey::HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.openKey("\\Software\\Pellvard\\Ostrane"));
    // Replaces the file after the key was opened. The write below can keep "Other" and the comment
    // only by starting from the file as it is now, not from what was read on opening.
    writeStore("; another copy wrote this\n[HKEY_CURRENT_USER\\Software\\Pellvard\\Ostrane]\n"
               "\"Other\"=dword:00000005\n");
    registry.writeInteger("Fond", 1);
    EXPECT_EQ(readBytes(store()),
              "; another copy wrote this\n"
              "[HKEY_CURRENT_USER\\Software\\Pellvard\\Ostrane]\n"
              "\"Other\"=dword:00000005\n\"Fond\"=dword:00000001\n");
}

// Whatever stands in the way, nothing is read, nothing is replaced, the write is refused with
// the value's name, and no temporary file is left.
TEST_F(RegistryTest, RefusedWritesLoseNothing)
{
    // The setUp functions build their obstacle under a config folder that the loop has just
    // removed. The ASSERT inside one of them leaves that function alone, not the whole test.
    const struct {
        const char* name;
        std::function<void()> setUp;
        std::string blocker; // what stands in the way, left as it was
    } cases[] = {
        {"ConfigFolderIsAFile", [&] { dir.write("config", "not a folder"); }, dir.path("config")},
        {"AppFolderIsAFile",
         [&] {
             std::filesystem::create_directories(dir.path("config"));
             dir.write("config/ostrane", "not a folder");
         },
         dir.path("config/ostrane")},
        {"StoreIsAFolder", [&] { std::filesystem::create_directories(store() + "/inside"); },
         store()},
        {"StoreIsAFifo",
         [&] {
             std::filesystem::create_directories(dir.path("config/ostrane"));
             // Opening a FIFO for reading normally waits for a writer, and there is none here, so
             // a store that opened it that way would hang the test instead of failing it.
             ASSERT_EQ(::mkfifo(store().c_str(), 0600), 0);
         },
         store()},
        {"StoreIsTooLarge",
         [&] {
             // The text is well formed and holds "Fond", and resize_file pads it with zero bytes
             // to one byte over the limit. Size is thus the reason why valueExists has to answer
             // false.
             writeStore("[HKEY_CURRENT_USER\\Software\\Pellvard\\Ostrane]\n\"Fond\"=dword:2\n");
             std::filesystem::resize_file(store(), kLargestStore + 1);
         },
         store()},
        // Another copy may be changing the store: a change without the lock could lose it.
        {"LockCannotBeHad",
         [&] { std::filesystem::create_directories(dir.path("config/ostrane/.ostrane-lock")); },
         dir.path("config/ostrane/.ostrane-lock")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.path("config"));
        c.setUp();
        const auto before = std::filesystem::status(c.blocker).type();
        // A folder or a FIFO has no size to compare, so 0 stands in and the check after the writes
        // is skipped for them.
        const auto size = std::filesystem::is_regular_file(c.blocker)
            ? std::filesystem::file_size(c.blocker)
            : 0;

        Registry registry;
        registry.setRootKey(RootKey::HKEY_CURRENT_USER);
        EXPECT_FALSE(registry.openKey("\\Software\\Pellvard\\Ostrane"));
        EXPECT_FALSE(registry.valueExists("Fond"));
        // The writes are tried although openKey has failed: a caller that ignores its result must
        // still get an exception, not a silent loss.
        const std::pair<std::function<void()>, const char*> writes[] = {
            {[&] { registry.writeInteger("Fond", 2); },
             "Echec à la définition des données pour 'Fond'"},
            {[&] { registry.writeString("", "x"); }, "Echec à la définition des données pour ''"},
        };
        for (const auto& [write, message] : writes) {
            try {
                write();
                ADD_FAILURE() << "the write was not refused";
            } catch (const std::exception& failure) {
                EXPECT_STREQ(failure.what(), message);
            }
        }
        EXPECT_EQ(std::filesystem::status(c.blocker).type(), before);
        if (std::filesystem::is_regular_file(c.blocker)) {
            EXPECT_EQ(std::filesystem::file_size(c.blocker), size);
        }
        // Where a plain file stands in place of one of the folders, there is nothing to list.
        // Elsewhere the store and the lock may be present or not, but a third name would be a
        // leftover.
        if (std::filesystem::is_directory(dir.path("config/ostrane"))) {
            for (const std::string& name : filesIn(dir.path("config/ostrane")))
                EXPECT_TRUE(name == "HKEY_CURRENT_USER.reg" || name == ".ostrane-lock") << name;
        }
    }
}

// Stores damaged into masses of lines, up to the largest that is read: the value is found and
// written in place, every other byte kept.
TEST_F(RegistryTest, ADamagedStoreOfAnyLinesIsReadAndWritten)
{
    const std::string key = "[HKEY_CURRENT_USER\\Software\\Pellvard\\Ostrane]\n";
    const struct {
        const char* name;
        std::string line; // repeated to fill the store
    } cases[] = {
        {"line feeds", "\n"},         {"CR LF", "\r\n"},
        {"comments", ";\n"},          {"keys", "[a]\n"},
        {"values", key + "@=\"\"\n"}, {"lines that cannot be read", key + "\"x\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tail = key + "\"Fond\"=dword:00000002\n";
        std::string bytes;
        // Stops when one more line would push the whole store over kLargestStore, so the file ends
        // less than one line short of the limit and is still read.
        while (bytes.size() + c.line.size() + tail.size() <= kLargestStore)
            bytes += c.line;
        writeStore(bytes + tail);

        Registry registry;
        registry.setRootKey(RootKey::HKEY_CURRENT_USER);
        ASSERT_TRUE(registry.openKey("\\Software\\Pellvard\\Ostrane"));
        EXPECT_EQ(registry.readInteger("fond"), 2);
        registry.writeInteger("Fond", 1);
        // The new number has as many digits as the old one, so the file keeps its size. The
        // comparison sits in EXPECT_TRUE so that a failure does not print two huge stores.
        EXPECT_TRUE(readBytes(store()) == bytes + key + "\"Fond\"=dword:00000001\n");
    }
}

// Copies of the program closing at the same moment each keep the others' changes.
TEST_F(RegistryTest, CopiesWritingTogetherLoseNothing)
{
    writeStore(kHeader);
    constexpr int kCopies = 12;
    // The pipe is a starting gate: nothing is ever written to it. A child's read returns at end of
    // file, once the parent and the children have closed their write ends, so a child that kept
    // its own open would wait forever.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> copies;
    for (int copy = 0; copy < kCopies; ++copy) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(start[1]);
            char go;
            [[maybe_unused]] const ssize_t got = ::read(start[0], &go, 1);
            // Made after the fork, so each child opens the store by itself. The child then leaves
            // through _exit, which skips destructors, so it does not run the fixture's cleanup
            // while the others still need the folder.
            Registry registry;
            registry.setRootKey(RootKey::HKEY_CURRENT_USER);
            registry.openKey("\\Software\\Pellvard\\Copy" + std::to_string(copy));
            registry.writeInteger("Fond", copy);
            ::_exit(0);
        }
        copies.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]); // all start at once
    for (const pid_t child : copies) {
        int status = 0;
        // Waiting for all the children comes before the check below, or the store could be read
        // while some are still writing.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Registry registry;
    registry.setRootKey(RootKey::HKEY_CURRENT_USER);
    for (int copy = 0; copy < kCopies; ++copy) {
        SCOPED_TRACE(copy);
        // Each child used a key of its own, so a writer that replaced the file from an outdated
        // reading would show up here as a missing key.
        ASSERT_TRUE(registry.openKey("\\Software\\Pellvard\\Copy" + std::to_string(copy)));
        EXPECT_TRUE(registry.valueExists("Fond"));
    }
}

TEST_F(RegistryTest, WritingWithNoKeyOpenIsRefused)
{
    Registry registry;
    registry.setRootKey(RootKey::HKEY_CURRENT_USER);
    // This succeeds, so the store itself is usable and the refusal below comes from the closed key
    // alone.
    ASSERT_TRUE(registry.openKey("\\Software\\Pellvard\\Ostrane"));
    registry.closeKey();
    EXPECT_FALSE(registry.valueExists("Fond"));
    try {
        registry.writeString("", "x");
        ADD_FAILURE() << "the write was not refused";
    } catch (const std::exception& failure) {
        EXPECT_STREQ(failure.what(), "Echec à la définition des données pour ''");
    }
}

} // namespace
