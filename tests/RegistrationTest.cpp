#include "ScopedVariable.h"
#include "TestFiles.h"
#include "WidgetHelpers.h"

#include "AppInfo.h"
#include "Unit1.h"
#include "platform/DesktopEntry.h"
#include "platform/FileTypeRegistration.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QMessageBox>
#include <QProcess>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace ostrane {
namespace {

void writeFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string resource(const QString& name)
{
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll().toStdString();
}

// A user's home of its own, with the XDG variables pointing into it, for one test or one case.
class PrivateDesktop {
    TempDir dir;

public:
    const std::string home = dir.path("home");
    const std::string data = home + "/.local/share";
    const std::string config = home + "/.config";
    const std::string icon = data + "/icons/hicolor/32x32/apps/" + kDesktopId + ".png";
    const std::string entry = data + "/applications/" + kDesktopId + ".desktop";
    const std::string package = data + "/mime/packages/" + kDesktopId + ".xml";
    const std::string list = config + "/mimeapps.list";

    // A desktop tool's output (its standard output, trimmed). On a desktop that xdg-utils does
    // not recognise, as under Xvfb, it answers with its generic code.
    static std::string tool(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("X-Generic"));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(30'000)) << program.toStdString();
        const QByteArray errors = process.readAllStandardError();
        EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << errors.toStdString();
        return (process.readAllStandardOutput() + errors).trimmed().toStdString();
    }

private:
    const ScopedVariable homeVariable{"HOME", home};
    const ScopedVariable dataVariable{"XDG_DATA_HOME", data};
    const ScopedVariable configVariable{"XDG_CONFIG_HOME", config};
};

class RegistrationTest : public testing::Test {
protected:
    static void closeOnce()
    {
        TForm1 form("");
        showActive(form);
        ASSERT_TRUE(form.close());
    }
    static void quitOnce()
    {
        TForm1 form("");
        showActive(form);
        QTimer::singleShot(0, form.Quitter1, &QAction::trigger);
        EXPECT_EQ(QApplication::exec(), 0);
    }

    PrivateDesktop desktop;
};

TEST_F(RegistrationTest, AfterOneCloseTheDesktopOpensReleaseFilesWithTheViewer)
{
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
    for (const char* name : {"a.nfo", "FILE_ID.DIZ", "x.Diz"}) {
        const std::string file = files.write(name, "\xC9\xCD\xBB\r\n");
        EXPECT_EQ(desktop.tool("xdg-mime", {"query", "filetype", QString::fromStdString(file)}),
                  "text/x-nfo")
            << name;
    }
    EXPECT_EQ(desktop.tool("xdg-mime", {"query", "default", "text/x-nfo"}),
              std::string(kDesktopId) + ".desktop");
    EXPECT_EQ(desktop.tool("desktop-file-validate", {QString::fromStdString(desktop.entry)}), "");

    std::string expectedList = mine;
    expectedList.replace(expectedList.find("other.desktop"), 13,
                         std::string(kDesktopId) + ".desktop");
    EXPECT_EQ(readBytes(desktop.list), expectedList);
    EXPECT_EQ(readBytes(desktop.entry), desktopEntry(ownExecutablePath()));
    EXPECT_EQ(readBytes(desktop.icon), resource(":/ostrane.png"));
    EXPECT_EQ(readBytes(desktop.package), resource(QStringLiteral(":/%1.xml").arg(kDesktopId)));
}

TEST_F(RegistrationTest, QuitterLeavesEverythingAsItIsAndTheNextCloseWritesItAgain)
{
    quitOnce();
    EXPECT_FALSE(std::filesystem::exists(desktop.data)) << "Quitter wrote something";
    EXPECT_FALSE(std::filesystem::exists(desktop.list)) << "Quitter wrote something";

    closeOnce();
    const std::string entry = readBytes(desktop.entry);
    const std::string list = readBytes(desktop.list);
    const std::string edited =
        "[Desktop Entry]\nType=Application\nName=Edited\nExec=/bin/false %f\n";
    const std::string otherDefault = "[Default Applications]\ntext/x-nfo=other.desktop\n";
    writeFile(desktop.entry, edited);
    writeFile(desktop.list, otherDefault);

    quitOnce();
    EXPECT_EQ(readBytes(desktop.entry), edited);
    EXPECT_EQ(readBytes(desktop.list), otherDefault);

    closeOnce();
    EXPECT_EQ(readBytes(desktop.entry), entry);
    EXPECT_EQ(readBytes(desktop.list), list);
}

TEST_F(RegistrationTest, AClosedFromANewPlaceOpensFilesWithTheProgramThere)
{
    const std::string icon = resource(":/ostrane.png");
    const std::string package = resource(QStringLiteral(":/%1.xml").arg(kDesktopId));
    writeFileTypeRegistration({"/opt/old place/ostrane", icon, package});
    writeFileTypeRegistration({"/home/me/new place/ostrane", icon, package});
    EXPECT_EQ(readBytes(desktop.entry), desktopEntry("/home/me/new place/ostrane"));
    EXPECT_EQ(desktop.tool("xdg-mime", {"query", "default", "text/x-nfo"}),
              std::string(kDesktopId) + ".desktop");
}

TEST_F(RegistrationTest, ARefusedWriteStopsTheCloseAndKeepsWhatWasWrittenBefore)
{
    // Each puts something where the registration needs a folder or a file, and says where.
    const auto fileAt = [](const std::string& path) {
        writeFile(path, "in the way\n");
        return path;
    };
    using Blocker = std::function<std::string(const PrivateDesktop&)>;
    const struct {
        const char* name;
        Blocker block;
        const char* searchPath; // PATH while it closes, when set
        int written; // how many of icon, entry, MIME package, mimeapps.list are there after
    } cases[] = {
        {"icon folder", [&](const PrivateDesktop& d) { return fileAt(d.data + "/icons"); }, nullptr,
         0},
        {"applications folder",
         [&](const PrivateDesktop& d) { return fileAt(d.data + "/applications"); }, nullptr, 1},
        {"MIME folder", [&](const PrivateDesktop& d) { return fileAt(d.data + "/mime"); }, nullptr,
         2},
        {"MIME database", [&](const PrivateDesktop& d) { return fileAt(d.data + "/mime/text"); },
         nullptr, 3},
        {"update-mime-database missing", [](const PrivateDesktop&) { return std::string(); },
         "/nonexistent", 3},
        {"mimeapps.list a folder",
         [](const PrivateDesktop& d) {
             std::filesystem::create_directories(d.list);
             return d.list;
         },
         nullptr, 3},
        {"mimeapps.list a pipe",
         [](const PrivateDesktop& d) {
             std::filesystem::create_directories(d.config);
             EXPECT_EQ(::mkfifo(d.list.c_str(), 0600), 0);
             return d.list;
         },
         nullptr, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PrivateDesktop row;
        const std::string blocker = c.block(row);
        std::optional<ScopedVariable> searchPath;
        if (c.searchPath)
            searchPath.emplace("PATH", c.searchPath);

        QStringList boxes;
        const OnModal clickOk([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            boxes += box->text();
            box->button(QMessageBox::Ok)->click();
        });
        TForm1 form("");
        showActive(form);
        EXPECT_FALSE(form.close());
        EXPECT_EQ(boxes,
                  QStringList{QString::fromUtf8("Echec à la définition des données pour ''")});
        EXPECT_TRUE(form.isVisible());

        const std::string files[] = {row.icon, row.entry, row.package, row.list};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(std::filesystem::is_regular_file(files[i]), i < c.written) << files[i];
        }
        if (!blocker.empty()) {
            EXPECT_TRUE(std::filesystem::is_fifo(blocker) || std::filesystem::is_directory(blocker)
                        || readBytes(blocker) == "in the way\n")
                << "what was in the way is gone: " << blocker;
        }

        QTimer::singleShot(0, form.Quitter1, &QAction::trigger);
        EXPECT_EQ(QApplication::exec(), 0);
    }
}

} // namespace
} // namespace ostrane
