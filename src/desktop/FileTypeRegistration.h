// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace ostrane {

// What makes the program the desktop's handler of .nfo and .diz files.
struct FileTypeRegistration {
    std::string executable;       // full path of the program that the open command starts
    std::string_view icon;        // the application icon, PNG, 32x32
    std::string_view mimePackage; // shared-mime-info XML mapping the two extensions to text/x-nfo
};

// Registers the program for the user, as the freedesktop.org desktops read it: the icon in the
// hicolor theme, the desktop entry (starting the executable through a link of ours when its
// path is one that launchers cannot run as it is, see launchPath), the MIME package,
// refreshes of the user's MIME database and of the cache of entries by type, and the default
// application in $XDG_CONFIG_HOME/mimeapps.list. Every file is replaced atomically, in an order
// where stopping part-way never leaves a reference to something not yet written.
//
// Copies of the program writing it at the same time take turns. Fails with "Echec à la
// définition des données pour '%s'", naming the file, folder or refresh that could not be done,
// at the first such step; what was written before stays, nothing after it is written.
void writeFileTypeRegistration(const FileTypeRegistration& registration);

} // namespace ostrane
