// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include "text/Document.h"

#include <future>
#include <string>

namespace ostrane {

// The part of the program's start that needs no window, begun on a thread of its own before Qt
// starts, so that the two overlap: reading the file named on the command line. The main window
// takes the text when it needs it.
class HeadStart {
public:
    // Starts reading `path`, unless it is empty.
    explicit HeadStart(std::string path);

    // Whether a read is still to be taken.
    bool holdsDocument() const { return document_.valid(); }
    // Waits for the read and hands over its text; a failure of the read is thrown here.
    Document takeDocument() { return document_.get(); }

private:
    // A future of std::async: destroying it waits for its thread, so no thread outlives this.
    std::future<Document> document_;
};

} // namespace ostrane
