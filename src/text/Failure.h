// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <stdexcept>
#include <string>

namespace ostrane {

// A failure the user is told about, carrying its message as the program words it (UTF-8; a
// file name inside it keeps its own bytes). Thrown where the failure happens, shown by the one
// handler wrapper in report/ErrorBox.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline Failure overCapacity()
{
    return Failure("Le texte dépasse la capacité du mémo");
}

// What the user reads when memory cannot be had (std::bad_alloc), whatever was asking for it.
inline Failure outOfMemory()
{
    return Failure("Mémoire insuffisante");
}

} // namespace ostrane
