// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "store/Registry.h"

#include "files/AtomicFile.h"
#include "files/FileFailures.h"
#include "files/FolderLock.h"
#include "files/ReadFile.h"
#include "files/UserFolders.h"
#include "text/Failure.h"

namespace ostrane {

namespace {

// Gets the folder by cutting the path at its last slash. A path without one, such as the empty
// path userStorePath() gives when no config folder is known, returns false, and the callers stop
// before they lock or read.
bool makeStoreFolder(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash != std::string::npos && makeFolders(path.substr(0, slash));
}

} // namespace

// An empty config folder is passed on as an empty path rather than joined, so that callers can
// tell "no place for the store" from a real path at the file system's root.
std::string userStorePath()
{
    const std::string config = userConfigFolder();
    return config.empty() ? config : config + "/ostrane/HKEY_CURRENT_USER.reg";
}

Registry::~Registry()
{
    closeKey();
}

void Registry::setRootKey(RootKey root)
{
    // The open key's path includes the root's name, so it cannot outlive a change of root.
    closeKey();
    switch (root) {
    case RootKey::HKEY_CURRENT_USER:
        rootName_ = "HKEY_CURRENT_USER";
        storePath_ = userStorePath();
        break;
    }
}

bool Registry::openKey(std::string_view path)
{
    std::string full;
    if (!path.empty() && path.front() == '\\')
        full = rootName_ + std::string(path);
    else if (!key_)
        full = rootName_ + "\\" + std::string(path);
    else
        full = *key_ + "\\" + std::string(path);
    // Closed only now because a relative path was just built from the open key. From here on, each
    // early return leaves no key open, so that find() gives nothing and write() fails.
    closeKey();

    if (storePath_.empty())
        storePath_ = userStorePath();
    // A store that cannot be held in memory counts as one that cannot be read: the program
    // goes on without it, and the file keeps what it holds.
    try {
        std::optional<std::string> bytes = storePath_.empty()
            ? std::nullopt
            : readWholeFile(storePath_, kLargestStore);
        if (!bytes)
            return false;
        store_ = RegistryText::parse(*bytes);
        if (!store_.hasKey(full)) {
            // Read again under the lock, so that a copy writing meanwhile loses nothing.
            if (!makeStoreFolder(storePath_))
                return false;
            const FolderLock lock(storePath_);
            if (!lock.held())
                return false;
            bytes = readWholeFile(storePath_, kLargestStore);
            if (!bytes)
                return false;
            RegistryText created = RegistryText::parse(*bytes);
            if (!created.addKey(full) || !writeFileAtomically(storePath_, created.write()))
                return false;
            // Taken over only once the file has been replaced, so that the key is not reported as
            // open when it never reached the disk.
            store_ = std::move(created);
        }
    } catch (const std::bad_alloc&) {
        // Drops whatever was parsed before memory ran out; with no key open, nothing would read
        // it.
        store_ = RegistryText();
        return false;
    }
    key_ = std::move(full);
    return true;
}

std::optional<RegistryValue> Registry::find(std::string_view name) const
{
    return key_ ? store_.findValue(*key_, name) : std::nullopt;
}

bool Registry::valueExists(std::string_view name) const
{
    return find(name).has_value();
}

std::uint32_t Registry::getDataType(std::string_view name) const
{
    // A stored value whose own type is 0 gives the same answer as a missing one; valueExists()
    // tells the two apart.
    const std::optional<RegistryValue> value = find(name);
    return value ? value->type : REG_NONE;
}

std::int32_t Registry::readInteger(std::string_view name) const
{
    const std::optional<RegistryValue> value = find(name);
    if (!value || value->type != REG_DWORD)
        throw Failure("Type de données incorrect pour '" + std::string(name) + "'");
    // The parser accepts a REG_DWORD only with exactly four bytes, which dwordNumber() relies on.
    // The cast brings negative numbers back: 0xFFFFFFFF reads as -1, as writeInteger() stored it.
    return static_cast<std::int32_t>(dwordNumber(value->data));
}

void Registry::writeInteger(std::string_view name, std::int32_t value)
{
    write({std::string(name), REG_DWORD, dwordData(static_cast<std::uint32_t>(value))});
}

void Registry::writeString(std::string_view name, std::string_view value)
{
    write({std::string(name), REG_SZ, std::string(value)});
}

void Registry::write(RegistryValue value)
{
    // The file is read again, so that what another program changed since the key was opened
    // is kept too.
    const std::string name = value.name;
    if (!key_ || !makeStoreFolder(storePath_))
        throw cannotSetData(name);
    // Declared at function scope so that it spans the read, the change and the replacement of the
    // file; a narrower scope would let another copy's change slip in between and be overwritten.
    const FolderLock lock(storePath_);
    std::optional<std::string> bytes = lock.held() ? readWholeFile(storePath_, kLargestStore)
                                                   : std::nullopt;
    if (!bytes)
        throw cannotSetData(name);
    RegistryText updated = RegistryText::parse(*bytes);
    // The value is moved away here, which is why its name was copied first for the failure
    // message. setValue() also adds the key again if it has gone from the file since it was
    // opened.
    if (!updated.setValue(*key_, std::move(value))
        || !writeFileAtomically(storePath_, updated.write()))
        throw cannotSetData(name);
    store_ = std::move(updated);
}

void Registry::closeKey()
{
    key_.reset();
}

} // namespace ostrane
