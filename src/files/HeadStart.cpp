// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "files/HeadStart.h"

#include "files/ReadDocument.h"

namespace ostrane {

HeadStart::HeadStart(std::string path)
{
    // With an empty path the future keeps no state, so holdsDocument() is false and takeDocument()
    // must not be called.
    if (!path.empty())
        document_ = std::async(std::launch::async,
                               [path = std::move(path)] { return readDocument(path); });
}

} // namespace ostrane
