// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include "text/Failure.h"

#include <exception>
#include <new>
#include <string>

namespace ostrane {

// The text the error box shows for a failure's message: a full stop is added when the
// message's last byte sorts after '.', so nothing follows a closing quote, say; then control
// characters, which a file name may hold, are shown escaped (\n, \t, \r, \xHH) so that the
// message stays one paragraph.
std::string errorBoxText(std::string message);

// The modal box that reports a failure: caption "Ostrane", the stop icon, one OK button. A long
// unbroken text, such as a deep path, wraps within the box instead of running past its edge.
void showErrorBox(const std::string& message);

// Runs a handler where Qt calls into the program. This is the one place that catches: a failure
// ends the handler, the user sees it in the error box, and the program goes on. Memory that
// cannot be had is told in the program's words.
template <class Handler>
void runHandler(Handler&& handler)
{
    try {
        handler();
    } catch (const std::bad_alloc&) {
        showErrorBox(outOfMemory().what());
    } catch (const std::exception& failure) {
        showErrorBox(failure.what());
    }
}

} // namespace ostrane
