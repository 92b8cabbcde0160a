#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace ostrane {

// A failure the user is told about, carrying its message as the program words it (UTF-8; a
// file name inside it keeps its own bytes). Thrown where the failure happens, shown by the one
// handler wrapper in platform/ErrorBox.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "Impossible d'ouvrir le fichier %s", with the path exactly as it was passed.
inline Failure cannotOpen(const std::string& path)
{
    return Failure("Impossible d'ouvrir le fichier " + path);
}

inline Failure overCapacity()
{
    return Failure("Le texte dépasse la capacité du mémo");
}

// What the user reads when memory cannot be had (std::bad_alloc), whatever was asking for it.
inline Failure outOfMemory()
{
    return Failure("Mémoire insuffisante");
}

// A value the program stores for the desktop could not be written; `name` is the value's name,
// empty for the unnamed one.
inline Failure cannotSetData(std::string_view name)
{
    return Failure("Echec à la définition des données pour '" + std::string(name) + "'");
}

} // namespace ostrane
