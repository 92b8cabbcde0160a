// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ostrane {

// What ostrane-render is asked to do.
struct RenderCommand {
    enum class Action { Render, Help, Version };
    Action action = Action::Render;
    std::string input;
    std::string output;
    bool white = false;
    int scale = 1;
    int thumbnail = 0;     // the thumbnail's longer side; 0 for the whole picture
    std::size_t lines = 0; // the most lines shown; 0 for every line
    bool text = false;     // the text as UTF-8 instead of a picture; output "-" is standard output
};

// Reads ostrane-render's arguments (without the program's name). A mistake in them is a Failure
// whose message tells it, in French.
RenderCommand parseRenderCommandLine(const std::vector<std::string>& arguments);

// What --help prints.
extern const char* const kRenderUsage;

} // namespace ostrane
