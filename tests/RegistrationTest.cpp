// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "ScopedVariable.h"
#include "TestFiles.h"
#include "WidgetHelpers.h"

#include "AppInfo.h"
#include "Resource.h"
#include "Unit1.h"
#include "desktop/DesktopEntry.h"
#include "desktop/FileTypeRegistration.h"
#include "desktop/Process.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace ostrane {
namespace {

// Makes the missing parent folders first, because a stream creates the file but no folder. An
// existing file is replaced, and binary mode keeps the bytes as given.
void writeFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A user's home of its own, with the XDG variables pointing into it, for one test or one case.
// The system's folders are private too: its data holds the system's MIME database and nothing
// else, so that what the desktop's tools answer does not depend on the programs installed on the
// machine.
class PrivateDesktop {
    // Must stay the first member: the paths below are built from it in the order of declaration,
    // and it is destroyed last, after the variables that point into it.
    TempDir dir;

public:
    const std::string home = dir.path("home");
    const std::string data = home + "/.local/share";
    const std::string config = home + "/.config";
    const std::string systemData = dir.path("system/share");
    const std::string systemConfig = dir.path("system/etc/xdg");
    const std::string icon = data + "/icons/hicolor/32x32/apps/" + kDesktopId + ".png";
    // Together with icon, package and list, this is one of the four files the tests look for after
    // a registration. The first three lie under data, the list under config, so a test that
    // nothing was written has to check both places.
    const std::string entry = data + "/applications/" + kDesktopId + ".desktop";
    const std::string package = data + "/mime/packages/" + kDesktopId + ".xml";
    const std::string list = config + "/mimeapps.list";

    // Makes the system's folders only. The user's data folder stays missing until something writes
    // there, which the Quitter test relies on.
    PrivateDesktop()
    {
        std::filesystem::create_directories(systemData);
        std::filesystem::create_directories(systemConfig);
        std::filesystem::create_directory_symlink("/usr/share/mime", systemData + "/mime");
    }

    // A program at `path` that writes its first argument to `record`, as a viewer would open it.
    static void makeRecorder(const std::string& path, const std::string& record)
    {
        // printf adds no line break, so the record equals the path that was passed, byte for byte.
        // The record's path stands in single quotes: it may hold blanks, but no single quote.
        writeFile(path, "#!/bin/sh\nprintf '%s' \"$1\" > '" + record + "'\n");
        // The mode comes to 0744: the owner, who runs the tests, may execute the script.
        std::filesystem::permissions(path,
                                     std::filesystem::perms::owner_all
                                         | std::filesystem::perms::group_read
                                         | std::filesystem::perms::others_read);
    }

    // Another viewer installed for text/x-nfo and made the system's default for it, as a
    // distribution's NFO viewer is.
    void installOtherViewer(const std::string& program) const
    {
        // The %f in Exec is where a launcher puts the file's path, which becomes the recorder's
        // first argument.
        writeFile(systemData + "/applications/other-viewer.desktop",
                  "[Desktop Entry]\nType=Application\nName=Other\nExec=" + program
                      + " %f\nMimeType=text/x-nfo;text/plain;\n");
        // The system's list gives way to the user's own mimeapps.list, so a registration can win
        // without touching this file.
        writeFile(systemConfig + "/mimeapps.list",
                  "[Default Applications]\ntext/x-nfo=other-viewer.desktop\n");
        // Builds the cache of entries by type, from which launchers learn that this viewer serves
        // text/x-nfo.
        tool("update-desktop-database", {QString::fromStdString(systemData + "/applications")});
    }

    // The environment of a desktop tool: a desktop that xdg-utils does not recognise (a plain
    // window manager, as under Xvfb), where it answers with its generic code, and no session bus.
    static QProcessEnvironment toolEnvironment()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION",
                                 "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
            environment.remove(QString::fromLatin1(name));
        // Without a bus, a tool cannot pass the work on to a service of the real session, which
        // would not see the private folders.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        // xdg-open looks up the file's type only on a display; none is opened here.
        if (!environment.contains(QStringLiteral("DISPLAY")))
            environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
        return environment;
    }

    // A desktop tool's output (its standard output and errors, trimmed).
    static std::string tool(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(toolEnvironment());
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(30'000)) << program.toStdString();
        // Kept in a variable because reading empties the channel, and the text is needed twice: in
        // the failure message and in the result.
        const QByteArray errors = process.readAllStandardError();
        EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << errors.toStdString();
        // Errors are part of the result, so a test that expects an empty string also rules out
        // warnings. Trimming removes the final line break, which lets callers compare with plain
        // words such as "text/x-nfo".
        return (process.readAllStandardOutput() + errors).trimmed().toStdString();
    }

private:
    // The variables come after the paths because they are initialised from them, and before the
    // constructor's body runs they are already set.
    const ScopedVariable homeVariable{"HOME", home};
    const ScopedVariable dataVariable{"XDG_DATA_HOME", data};
    const ScopedVariable configVariable{"XDG_CONFIG_HOME", config};
    const ScopedVariable dataDirsVariable{"XDG_DATA_DIRS", systemData};
    const ScopedVariable configDirsVariable{"XDG_CONFIG_DIRS", systemConfig};
};

// What a launcher started for `file`: the first argument that a recorder (makeRecorder) was
// given, once it has written it; empty when nothing came within ten seconds.
std::string startedWith(const std::string& record)
{
    // The shell creates the record empty before printf fills it, so existing is not enough and the
    // size must be above zero. For a missing file file_size returns the largest value, which is
    // also above zero; only the error code tells the two apart.
    const auto written = [&] {
        std::error_code missing;
        return std::filesystem::file_size(record, missing) > 0 && !missing;
    };
    // Events go on being handled during the wait, and it ends as soon as the record has content.
    return QTest::qWaitFor(written, 10'000) ? readBytes(record) : std::string();
}

// Offers the two ways out of the program that the tests compare: closing the window, which
// registers the file types, and Quitter, which must not. GoogleTest builds a new fixture for each
// test, so each starts with an untouched desktop.
class RegistrationTest : public testing::Test {
protected:
    static void closeOnce()
    {
        TForm1 form("");
        showActive(form);
        // close() returns true only when the window accepts it; a refused registration makes it
        // return false. ASSERT_TRUE leaves just this function, and the calling test goes on.
        ASSERT_TRUE(form.close());
    }
    static void quitOnce()
    {
        TForm1 form("");
        showActive(form);
        // Queued before exec() so that the action runs inside the event loop. Triggered earlier,
        // its request to quit would find no loop to end, and exec() would then keep running.
        QTimer::singleShot(0, form.Quitter1, &QAction::trigger);
        EXPECT_EQ(QApplication::exec(), 0);
    }

    PrivateDesktop desktop;
};

TEST_F(RegistrationTest, AfterOneCloseTheDesktopOpensReleaseFilesWithTheViewer)
{
    // Besides the default to be replaced, the text holds a comment, another type's default, a
    // blank line and a second group, all of which must survive the close.
    const std::string mine = "# my own choices\n"
                             "[Default Applications]\n"
                             "text/plain=ed.desktop\n"
                             "text/x-nfo=other.desktop\n"
                             "\n"
                             "[Added Associations]\n"
                             "image/png=eog.desktop;\n";
    writeFile(desktop.list, mine);
    closeOnce();

    TempDir files;
    // The names cover both extensions in lower, upper and mixed case, so the type must be found
    // whatever the case.
    for (const char* name : {"a.nfo", "FILE_ID.DIZ", "x.Diz"}) {
        // These bytes are not valid UTF-8, so the type has to be recognised for contents that do
        // not look like modern text.
        const std::string file = files.write(name, "\xC9\xCD\xBB\r\n");
        EXPECT_EQ(desktop.tool("xdg-mime", {"query", "filetype", QString::fromStdString(file)}),
                  "text/x-nfo")
            << name;
    }
    EXPECT_EQ(desktop.tool("xdg-mime", {"query", "default", "text/x-nfo"}),
              std::string(kDesktopId) + ".desktop");
    EXPECT_EQ(desktop.tool("desktop-file-validate", {QString::fromStdString(desktop.entry)}), "");
    // File managers show the files with the program's icon, the one the registration installs.
    const std::string icons = desktop.tool(
        "gio", {"info", "-a", "standard::icon", QString::fromStdString(files.path("a.nfo"))});
    // gio lists icon names separated by commas. The text around the id demands that it comes first
    // and is a complete name, not the start of a longer one.
    EXPECT_NE(icons.find(std::string("standard::icon: ") + kDesktopId + ","), std::string::npos)
        << icons;

    std::string expectedList = mine;
    // 13 is the length of "other.desktop", which occurs once in the text. The result is the user's
    // file with that single name exchanged.
    expectedList.replace(expectedList.find("other.desktop"), 13,
                         std::string(kDesktopId) + ".desktop");
    EXPECT_EQ(readBytes(desktop.list), expectedList);
    // The running program here is the test program, so its path is the one the entry must name.
    EXPECT_EQ(readBytes(desktop.entry), desktopEntry(ownExecutablePath()));
    EXPECT_EQ(readBytes(desktop.icon), resource(":/ostrane.png"));
    EXPECT_EQ(readBytes(desktop.package), resource(QStringLiteral(":/%1.xml").arg(kDesktopId)));
}

TEST_F(RegistrationTest, QuitterLeavesEverythingAsItIsAndTheNextCloseWritesItAgain)
{
    quitOnce();
    // The folder itself must be missing, which is stricter than looking for single files.
    EXPECT_FALSE(std::filesystem::exists(desktop.data)) << "Quitter wrote something";
    EXPECT_FALSE(std::filesystem::exists(desktop.list)) << "Quitter wrote something";

    // The first close supplies the reference: its entry and list are what the last close has to
    // bring back.
    closeOnce();
    const std::string entry = readBytes(desktop.entry);
    const std::string list = readBytes(desktop.list);
    // Stands for a change made by hand or by another program. Quitter must leave it alone, and the
    // next close must write over it.
    const std::string edited =
        "[Desktop Entry]\nType=Application\nName=Edited\nExec=/bin/false %f\n";
    const std::string otherDefault = "[Default Applications]\ntext/x-nfo=other.desktop\n";
    writeFile(desktop.entry, edited);
    writeFile(desktop.list, otherDefault);

    quitOnce();
    EXPECT_EQ(readBytes(desktop.entry), edited);
    EXPECT_EQ(readBytes(desktop.list), otherDefault);

    closeOnce();
    // Compared with the bytes of the first close, so neither the edits nor the repeated
    // registration may leave a trace.
    EXPECT_EQ(readBytes(desktop.entry), entry);
    EXPECT_EQ(readBytes(desktop.list), list);
}

TEST_F(RegistrationTest, AClosedFromANewPlaceOpensFilesWithTheProgramThere)
{
    const std::string icon = resource(":/ostrane.png");
    const std::string package = resource(QStringLiteral(":/%1.xml").arg(kDesktopId));
    TempDir places;
    const std::string record = places.path("started");
    const std::string oldPlace = places.path("old place/ostrane");
    const std::string newPlace = places.path("new/ostrane");
    // The two recorders write to different files, which shows which of the two programs a launcher
    // started.
    PrivateDesktop::makeRecorder(oldPlace, record + ".old");
    PrivateDesktop::makeRecorder(newPlace, record);
    writeFileTypeRegistration({oldPlace, icon, package});
    // The second registration finds the files of the first in place and must point them to the new
    // path.
    writeFileTypeRegistration({newPlace, icon, package});
    EXPECT_EQ(readBytes(desktop.entry), desktopEntry(newPlace));
    EXPECT_EQ(desktop.tool("xdg-mime", {"query", "default", "text/x-nfo"}),
              std::string(kDesktopId) + ".desktop");
    const std::string file = places.write("a.nfo", "x");
    desktop.tool("xdg-open", {QString::fromStdString(file)});
    EXPECT_EQ(startedWith(record), file);
    // Checked only after the new program's record has arrived, when the launcher has done its
    // work.
    EXPECT_FALSE(std::filesystem::exists(record + ".old"));
}

// A path is written in Exec as it is only when every launcher runs it so; any other goes through
// a link of the program's own. Each launcher must then start this program, and nothing else.
TEST_F(RegistrationTest, EveryLauncherStartsTheProgramWhereverItLives)
{
    const std::string icon = resource(":/ostrane.png");
    const std::string package = resource(QStringLiteral(":/%1.xml").arg(kDesktopId));
    // The folder names hold characters that an Exec line or a shell treats specially. With "plain"
    // the entry must contain "Exec=", the full path and " %f"; with "blank" that line must be
    // absent, because the path goes through a link. Accents in valid UTF-8 are kept as they are,
    // while the lone byte 0xE9 is not.
    const struct {
        const char* name;
        std::string folder;
        bool asItIs; // Exec names the program's own path
    } cases[] = {
        {"plain", "bin", true},
        {"blank", "my programs", false},
        {"double quote", "say \"hi\"", false},
        {"dollar", "$HOME", false},
        {"percent", "100% %f", false},
        {"backtick", "`touch injected`", false},
        {"backslash", "back\\slash", false},
        {"not UTF-8", "caf\xE9", false},
        {"accents",
         "T\xC3\xA9l\xC3\xA9"
         "chargements",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A desktop for this row alone, so that the entry or link of an earlier row cannot make a
        // later one pass.
        const PrivateDesktop row;
        TempDir places;
        // Lies beside the program's folder and not inside it, so the row's quotes, dollars and
        // backticks never get into the recorder's script.
        const std::string record = places.path("started");
        const std::string program = places.path(c.folder) + "/ostrane";
        PrivateDesktop::makeRecorder(program, record);
        // Another viewer stands ready in case the entry cannot be run, and the user's folder
        // has a cache of entries by type, as other programs' installs leave.
        row.installOtherViewer("/bin/true");
        // This cache knows nothing of text/x-nfo. Unless the registration brings it up to date,
        // the check of the registered applications below has no entry to find.
        writeFile(row.data + "/applications/mimeinfo.cache",
                  "[MIME Cache]\ntext/plain=other-viewer.desktop;\n");
        writeFileTypeRegistration({program, icon, package});
        const std::string exec = readBytes(row.entry);
        // Both directions count: a path that may stand as it is must do so, and any other must not
        // appear in this form.
        EXPECT_EQ(exec.find("Exec=" + program + " %f\n") != std::string::npos, c.asItIs) << exec;

        // The blank in the name shows whether the launcher passes the path as one argument; split,
        // the record would end at "a".
        const std::string file = places.write("a file.nfo", "x");
        const QString name = QString::fromStdString(file);
        const struct {
            const char* name;
            QString program;
            QStringList arguments;
        } launchers[] = {
            {"xdg-open", QStringLiteral("xdg-open"), {name}},
            {"gio open", QStringLiteral("gio"), {QStringLiteral("open"), name}},
        };
        for (const auto& launcher : launchers) {
            SCOPED_TRACE(launcher.name);
            // Removed before each launcher, or the record left by xdg-open would count as a
            // success for gio.
            std::filesystem::remove(record);
            row.tool(launcher.program, launcher.arguments);
            EXPECT_EQ(startedWith(record), file);
        }
        // The row with backticks would leave this file in the working folder if a shell carried
        // out the folder's name.
        EXPECT_FALSE(std::filesystem::exists("injected"));
        // What "Open with" menus offer for the type.
        const std::string offered = row.tool("gio", {"mime", "text/x-nfo"});
        // The search for the entry starts at this heading because gio names the default
        // application above it, where the entry would be found even if it were not registered for
        // the type.
        const std::size_t registered = offered.find("Registered applications:");
        ASSERT_NE(registered, std::string::npos) << offered;
        EXPECT_NE(offered.find(std::string(kDesktopId) + ".desktop", registered), std::string::npos)
            << offered;
    }
}

TEST_F(RegistrationTest, TheCloseWinsOverAnotherViewerInstalledForTheType)
{
    TempDir places;
    const std::string file = places.write("a.nfo", "x");
    PrivateDesktop::makeRecorder(places.path("other"), places.path("other started"));
    desktop.installOtherViewer(places.path("other"));
    desktop.tool("xdg-open", {QString::fromStdString(file)});
    // Proves that the other viewer really opens the file beforehand; without that, the rest would
    // show nothing about winning. The test stops here if it does not.
    ASSERT_EQ(startedWith(places.path("other started")), file) << "the other viewer is not set up";

    const std::string program = places.path("ostrane");
    PrivateDesktop::makeRecorder(program, places.path("started"));
    writeFileTypeRegistration(
        {program, resource(":/ostrane.png"), resource(QStringLiteral(":/%1.xml").arg(kDesktopId))});
    for (const char* launcher : {"xdg-open", "gio"}) {
        SCOPED_TRACE(launcher);
        std::filesystem::remove(places.path("started"));
        // gio needs the subcommand "open" before the file, while xdg-open takes the file alone.
        desktop.tool(launcher,
                     launcher == std::string("gio")
                         ? QStringList{QStringLiteral("open"), QString::fromStdString(file)}
                         : QStringList{QString::fromStdString(file)});
        EXPECT_EQ(startedWith(places.path("started")), file);
    }
}

TEST_F(RegistrationTest, ARefusedWriteStopsTheCloseAndKeepsWhatWasWrittenBefore)
{
    // Each puts something where the registration needs a folder or a file, and says where.
    const auto fileAt = [](const std::string& path) {
        // A regular file where a folder is needed makes the creation of anything below it fail.
        // Its known contents let the end of the loop check that it was not replaced.
        writeFile(path, "in the way\n");
        return path;
    };
    using Blocker = std::function<std::string(const PrivateDesktop&)>;
    using Named = Blocker;
    // The rows follow the order in which the registration works: icon, entry, MIME package, the
    // two database tools, and mimeapps.list last. A row blocks one step, so written tells how far
    // the close got, and failed gives the file or command that the message must name.
    const struct {
        const char* name;
        Blocker block;
        // /nonexistent holds no programs, so a tool looked up through PATH cannot be found.
        const char* searchPath; // PATH while it closes, when set
        int written;  // how many of icon, entry, MIME package, mimeapps.list are there after
        Named failed; // what the message names
    } cases[] = {
        {"icon folder", [&](const PrivateDesktop& d) { return fileAt(d.data + "/icons"); }, nullptr,
         0, [](const PrivateDesktop& d) { return d.icon; }},
        {"applications folder",
         [&](const PrivateDesktop& d) { return fileAt(d.data + "/applications"); }, nullptr, 1,
         [](const PrivateDesktop& d) { return d.entry; }},
        {"MIME folder", [&](const PrivateDesktop& d) { return fileAt(d.data + "/mime"); }, nullptr,
         2, [](const PrivateDesktop& d) { return d.package; }},
        {"MIME database", [&](const PrivateDesktop& d) { return fileAt(d.data + "/mime/text"); },
         nullptr, 3,
         [](const PrivateDesktop& d) { return "update-mime-database " + d.data + "/mime"; }},
        {"cache of entries by type",
         [&](const PrivateDesktop& d) {
             // Writing a file below this path turns mimeinfo.cache itself into a folder, which the
             // tool cannot replace with its new cache file.
             return fileAt(d.data + "/applications/mimeinfo.cache/in the way");
         },
         nullptr, 3,
         [](const PrivateDesktop& d) {
             return "update-desktop-database " + d.data + "/applications";
         }},
        {"update-mime-database missing", [](const PrivateDesktop&) { return std::string(); },
         "/nonexistent", 3,
         [](const PrivateDesktop& d) { return "update-mime-database " + d.data + "/mime"; }},
        {"mimeapps.list a folder",
         [](const PrivateDesktop& d) {
             std::filesystem::create_directories(d.list);
             return d.list;
         },
         nullptr, 3, [](const PrivateDesktop& d) { return d.list; }},
        {"mimeapps.list a pipe",
         [](const PrivateDesktop& d) {
             std::filesystem::create_directories(d.config);
             // Opening a pipe could wait for another process, so the registration must notice what
             // it is and refuse, not hang.
             EXPECT_EQ(::mkfifo(d.list.c_str(), 0600), 0);
             return d.list;
         },
         nullptr, 3, [](const PrivateDesktop& d) { return d.list; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PrivateDesktop row;
        const std::string blocker = c.block(row);
        // Optional because only one row changes PATH. Declared after the desktop, it is destroyed
        // before it.
        std::optional<ScopedVariable> searchPath;
        if (c.searchPath)
            searchPath.emplace("PATH", c.searchPath);

        QStringList boxes;
        // Must exist before close() is called: the message box holds up the close until someone
        // presses OK. The texts of the boxes collect in the list.
        const PressOkOnBoxes clickOk(boxes);
        TForm1 form("");
        showActive(form);
        // The close is refused, so the window stays open and the user learns of the failure.
        EXPECT_FALSE(form.close());
        // The box lets long paths wrap at their slashes.
        EXPECT_EQ(boxes.join('\n').remove(QChar(0x200B)).toStdString(),
                  "Echec à la définition des données pour '" + c.failed(row) + "'");
        EXPECT_TRUE(form.isVisible());

        const std::string files[] = {row.icon, row.entry, row.package, row.list};
        // The array has the order in which the files are written, so the first c.written must be
        // there and the rest must not. With 1, the icon exists while entry, package and list do
        // not.
        for (int i = 0; i < 4; ++i) {
            // Asks for a regular file, so the folder or pipe put in place of mimeapps.list counts
            // as not written.
            EXPECT_EQ(std::filesystem::is_regular_file(files[i]), i < c.written) << files[i];
        }
        // Empty only in the row where the tool is missing, as nothing is put in the way there. The
        // pipe is tested for first, so that readBytes is not called on it.
        if (!blocker.empty()) {
            EXPECT_TRUE(std::filesystem::is_fifo(blocker) || std::filesystem::is_directory(blocker)
                        || readBytes(blocker) == "in the way\n")
                << "what was in the way is gone: " << blocker;
        }

        // After a refused close Quitter must still end the program, or a user whose folders cannot
        // be written would have no way out.
        QTimer::singleShot(0, form.Quitter1, &QAction::trigger);
        EXPECT_EQ(QApplication::exec(), 0);
    }
}

} // namespace
} // namespace ostrane
