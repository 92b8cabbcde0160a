#pragma once

#include "text/Document.h"

#include <future>
#include <string>

namespace ostrane {

// The part of the program's start that needs no window, begun on threads of its own before Qt
// starts, so that the two overlap: reading the file named on the command line, and asking
// whether a font family is installed. The main window takes each result when it needs it.
class HeadStart {
public:
    // Starts reading `path` (unless it is empty) and looking up `fontFamily`.
    HeadStart(std::string path, const char* fontFamily);

    // Waits for the font lookup. Asked once.
    bool takeFontInstalled() { return font_.get(); }

    // Whether a read is still to be taken.
    bool holdsDocument() const { return document_.valid(); }
    // Waits for the read and hands over its text; a failure of the read is thrown here.
    Document takeDocument() { return document_.get(); }

private:
    // Futures of std::async: destroying one waits for its thread, so no thread outlives this.
    std::future<bool> font_;
    std::future<Document> document_;
};

} // namespace ostrane
