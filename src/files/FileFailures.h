// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include "text/Failure.h"

#include <string>
#include <string_view>

namespace ostrane {

// "Impossible d'ouvrir le fichier %s", with the path exactly as it was passed.
inline Failure cannotOpen(const std::string& path)
{
    return Failure("Impossible d'ouvrir le fichier " + path);
}

// A value the program stores for the user or the desktop could not be written; `name` is the
// value's name, empty for the unnamed one.
inline Failure cannotSetData(std::string_view name)
{
    return Failure("Echec à la définition des données pour '" + std::string(name) + "'");
}

} // namespace ostrane
