#include "desktop/FileTypeRegistration.h"

#include "AppInfo.h"
#include "desktop/DesktopEntry.h"
#include "desktop/LaunchPath.h"
#include "desktop/MimeAppsList.h"
#include "desktop/Process.h"
#include "files/AtomicFile.h"
#include "files/FileFailures.h"
#include "files/FolderLock.h"
#include "files/ReadFile.h"
#include "files/UserFolders.h"

#include <optional>
#include <string>

namespace ostrane {

namespace {

void writeInto(const std::string& folder, const std::string& name, std::string_view bytes)
{
    if (!makeFolders(folder) || !writeFileAtomically(folder + "/" + name, bytes))
        throw cannotSetData("");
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
    // A list that is there but cannot be read whole is never replaced by one that lost its lines.
    const std::optional<std::string> before = lock.held() ? readWholeFile(list) : std::nullopt;
    if (!before
        || !writeFileAtomically(list,
                                withDefaultApplication(*before, kNfoMimeType, id + ".desktop")))
        throw cannotSetData("");
}

} // namespace ostrane
