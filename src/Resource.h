// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <string>

namespace ostrane {

// The bytes of a file compiled into the program (`name` as ":/badge.jpg"); empty when the build
// holds none by that name.
std::string resource(const QString& name);

} // namespace ostrane
