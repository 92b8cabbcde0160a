// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "files/UserFolders.h"

#include <cstdlib>

namespace ostrane {

namespace {

std::string absoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable, an empty one and a relative path all give the empty string, which
    // userFolder tests for.
    return value && value[0] == '/' ? value : "";
}

std::string userFolder(const char* variable, const char* underHome)
{
    std::string folder = absoluteVariable(variable);
    if (folder.empty()) {
        const std::string home = absoluteVariable("HOME");
        // `underHome` brings its own leading slash: HOME=/home/user with "/.config" gives
        // /home/user/.config.
        if (!home.empty())
            folder = home + underHome;
    }
    return folder;
}

} // namespace

std::string userDataFolder()
{
    return userFolder("XDG_DATA_HOME", "/.local/share");
}

std::string userConfigFolder()
{
    return userFolder("XDG_CONFIG_HOME", "/.config");
}

} // namespace ostrane
