// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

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
#include <vector>

namespace ostrane {

namespace {

void writeInto(const std::string& folder, const std::string& name, std::string_view bytes)
{
    const std::string file = folder + "/" + name;
    if (!makeFolders(folder) || !writeFileAtomically(file, bytes))
        throw cannotSetData(file);
}

void run(const std::vector<std::string>& command)
{
    if (!runProgram(command))
        throw cannotSetData(command.front() + " " + command.back());
}

} // namespace

void writeFileTypeRegistration(const FileTypeRegistration& registration)
{
    const std::string id = kDesktopId;
    const std::string data = userDataFolder();
    const std::string config = userConfigFolder();
    if (data.empty() || config.empty())
        throw cannotSetData(data.empty() ? "$XDG_DATA_HOME" : "$XDG_CONFIG_HOME");
    if (registration.executable.empty())
        throw cannotSetData(id + ".desktop");

    // Copies closing together take turns, from the icon to the refreshes: two compilers of the
    // MIME database at work on one folder make each other fail, and so do two makers of the
    // launch link.
    if (!makeFolders(data))
        throw cannotSetData(data);
    const FolderLock turn(data + "/" + id); // on the data folder
    if (!turn.held())
        throw cannotSetData(data);

    // The icon before the entry that names it; the entry and the file type before the default
    // that points to them.
    writeInto(data + "/icons/hicolor/32x32/apps", id + ".png", registration.icon);
    const std::string link = data + "/ostrane/ostrane";
    const std::string program = launchPath(registration.executable, link);
    if (program.empty())
        throw cannotSetData(link);
    writeInto(data + "/applications", id + ".desktop", desktopEntry(program));
    writeInto(data + "/mime/packages", id + ".xml", registration.mimePackage);
    // The globs take effect only once the database is compiled again, and the programs offered
    // for a type ("Open with") once the entries' cache is.
    run({"update-mime-database", data + "/mime"});
    run({"update-desktop-database", "-q", data + "/applications"});

    const std::string list = config + "/mimeapps.list";
    if (!makeFolders(config))
        throw cannotSetData(config);
    const FolderLock lock(list);
    // A list that is there but cannot be read whole is never replaced by one that lost its lines.
    const std::optional<std::string> before = lock.held() ? readWholeFile(list) : std::nullopt;
    if (!before
        || !writeFileAtomically(list,
                                withDefaultApplication(*before, kNfoMimeType, id + ".desktop")))
        throw cannotSetData(list);
}

} // namespace ostrane
