#pragma once

#include "AppInfo.h"

#include <exception>
#include <string>

namespace ostrane {

// The text the error box shows for a failure's message: a full stop is added when the
// message's last byte sorts after '.', so nothing follows a closing quote, say.
std::string errorBoxText(std::string message);

// The modal box that reports a failure: caption "Ostrane", the stop icon, one OK button.
void showErrorBox(const std::string& message);

// Runs a handler where Qt calls into the program. This is the one place that catches: a failure
// ends the handler, the user sees it in the error box, and the program goes on.
template <class Handler>
void runHandler(Handler&& handler)
{
    try {
        handler();
    } catch (const std::exception& failure) {
        showErrorBox(failure.what());
    }
}

} // namespace ostrane
