// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace ostrane {

// `list`, the text of a mimeapps.list (empty when there is none), with `desktopFile` as the
// default application for `mimeType`. Every line that sets that default in the
// [Default Applications] group is replaced; when there is none, one is added at the end of the
// group, and the group at the end of the file when it is missing. Every other line (comments,
// blank lines, other types, other groups) stays as it was, byte for byte.
std::string withDefaultApplication(std::string_view list, std::string_view mimeType,
                                   std::string_view desktopFile);

} // namespace ostrane
