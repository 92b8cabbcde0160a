#include "desktop/FileTypeRegistration.h"

#include "AppInfo.h"
#include "desktop/DesktopEntry.h"
#include "desktop/LaunchPath.h"
#include "desktop/MimeAppsList.h"
#include "desktop/Process.h"
#include "files/AtomicFile.h"
#include "files/FileFailures.h"
#include "files/FolderLock.h"
#include "files/UserFolders.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrane {

namespace {

void writeInto(const std::string& folder, const std::string& name, std::string_view bytes)
{
    if (!makeFolders(folder) || !writeFileAtomically(folder + "/" + name, bytes))
        throw cannotSetData("");
}

// The current text of a settings file that is about to be rewritten: empty when there is none
// yet. False when it is there but cannot be read whole (a folder, a FIFO, no permission), so
// that it is never replaced by a file that lost its lines.
bool readSettingsFile(const std::string& path, std::string& text)
{
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    char chunk[65536];
    while (ok) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0)
            break;
        if (got < 0)
            ok = errno == EINTR;
        else
            text.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return ok;
}

} // namespace

void writeFileTypeRegistration(const FileTypeRegistration& registration)
{
    const std::string data = userDataFolder();
    const std::string config = userConfigFolder();
    if (registration.executable.empty() || data.empty() || config.empty())
        throw cannotSetData("");
    const std::string id = kDesktopId;

    // The icon before the entry that names it; the entry and the file type before the default
    // that points to them.
    writeInto(data + "/icons/hicolor/32x32/apps", id + ".png", registration.icon);
    const std::string program = launchPath(registration.executable, data + "/ostrane/ostrane");
    if (program.empty())
        throw cannotSetData("");
    writeInto(data + "/applications", id + ".desktop", desktopEntry(program));
    writeInto(data + "/mime/packages", id + ".xml", registration.mimePackage);
    // The globs take effect only once the database is compiled again, and the programs offered
    // for a type ("Open with") once the entries' cache is.
    if (!runProgram({"update-mime-database", data + "/mime"})
        || !runProgram({"update-desktop-database", "-q", data + "/applications"}))
        throw cannotSetData("");

    const std::string list = config + "/mimeapps.list";
    if (!makeFolders(config))
        throw cannotSetData("");
    const FolderLock lock(list);
    std::string before;
    if (!readSettingsFile(list, before)
        || !writeFileAtomically(list,
                                withDefaultApplication(before, kNfoMimeType, id + ".desktop")))
        throw cannotSetData("");
}

} // namespace ostrane
