// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace ostrane {

// The user's folders of the XDG Base Directory Specification: data ($XDG_DATA_HOME, else
// ~/.local/share) and settings ($XDG_CONFIG_HOME, else ~/.config). A relative value counts as
// unset, as that specification asks. Empty when neither the variable nor HOME gives an absolute
// path.
std::string userDataFolder();
std::string userConfigFolder();

} // namespace ostrane
