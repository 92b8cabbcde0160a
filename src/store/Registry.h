// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include "store/RegistryText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrane {

enum class RootKey { HKEY_CURRENT_USER };

// The largest store that is read: far beyond what a person writes by hand, and small enough to
// read at every activation. A larger file counts as unreadable and is left as it is.
inline constexpr std::size_t kLargestStore = std::size_t{4} << 20;

// Where the values of HKEY_CURRENT_USER are kept: $XDG_CONFIG_HOME/ostrane/HKEY_CURRENT_USER.reg
// (~/.config when XDG_CONFIG_HOME is unset or not absolute), a file in the registry editor's
// text format. Empty when neither that variable nor HOME gives a folder.
std::string userStorePath();

// Access to the per-user values, one object for one read or one write sequence, in the
// registry's terms: a root, an open key, named typed values. Every change reaches the file at
// once and replaces it whole; everything else in the file is kept.
class Registry {
public:
    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;
    ~Registry();

    void setRootKey(RootKey root);
    // Opens the key, creating it (in the file) when missing. A leading backslash starts the
    // path at the root, as does any path while no key is open; otherwise it goes on from the
    // open key. False when the file cannot be read, or the key is missing and cannot be
    // written, or is too large for memory: values then count as absent, and writes fail.
    bool openKey(std::string_view path);
    bool valueExists(std::string_view name) const;
    // REG_NONE for a value that does not exist.
    std::uint32_t getDataType(std::string_view name) const;
    // Fails unless the value is a REG_DWORD.
    std::int32_t readInteger(std::string_view name) const;
    // Both fail with "Echec à la définition des données pour '<name>'" when the value cannot be
    // stored: no key is open, or the file cannot be locked, read or replaced.
    void writeInteger(std::string_view name, std::int32_t value);
    void writeString(std::string_view name, std::string_view value);
    void closeKey();

private:
    std::optional<RegistryValue> find(std::string_view name) const;
    void write(RegistryValue value);

    std::string storePath_;
    std::string rootName_ = "HKEY_CURRENT_USER";
    std::optional<std::string> key_; // the open key's full path, root included
    RegistryText store_;             // as read when the key was opened
};

} // namespace ostrane
