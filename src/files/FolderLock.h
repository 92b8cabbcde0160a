#pragma once

#include <string>

namespace ostrane {

// An advisory lock (flock) on the folder of `file`, held for the object's life, so that copies
// of the program that read, change and replace files there do it one after the other instead
// of each losing the other's change. Folders and not lock files, so that nothing is added
// beside the user's files. When the folder cannot be opened, nothing is held and the change
// goes ahead as it would alone.
class FolderLock {
public:
    explicit FolderLock(const std::string& file);
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    int fd_ = -1;
};

} // namespace ostrane
