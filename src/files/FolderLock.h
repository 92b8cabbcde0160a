// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace ostrane {

// A lock on the folder of `file`, held for the object's life, so that copies of the program that
// read, change and replace files there, on this machine or another sharing the folder, do it
// one after the other instead of each losing the other's change. It is an open file
// description lock (fcntl) on `.ostrane-lock`, an empty file made in the folder and left there:
// the files changed are replaced by renaming, which a lock on one of them would not survive,
// and a lock on the folder itself (flock) holds nothing on NFS, where these locks go through
// the server.
class FolderLock {
public:
    // Waits for the lock.
    explicit FolderLock(const std::string& file);
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // False when the lock cannot be had: the lock file cannot be made or written, or the file
    // system holds no locks (NFS without its lock service). A change should then not be made,
    // since another copy may be making one too.
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace ostrane
