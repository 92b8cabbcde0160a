// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "render/RenderCommandLine.h"

#include "text/Failure.h"

#include <charconv>

namespace ostrane {

// Holds the help text and turns the program's arguments into a RenderCommand. The parser walks the
// arguments once, from left to right, collecting file names apart from options, and checks which
// options go together only after the last one, so their order does not matter. Every mistake
// leaves as a thrown Failure ending with a pointer to --help. The ranges stated in the help are
// repeated in the parser's calls to number, so the two must change together.
const char* const kRenderUsage =
    "Usage : ostrane-render [OPTION...] FICHIER IMAGE.png\n"
    "        ostrane-render --text FICHIER TEXTE.txt\n"
    "Dessine un fichier en page de code 437 (.nfo, .diz) comme Ostrane le montre, dans une\n"
    "image PNG : chaque ligne, 8 × 16 pixels par caractère, au moins 80 colonnes, blanc sur\n"
    "noir.\n"
    "\n"
    "  --white           noir sur blanc\n"
    "  --scale N         chaque pixel agrandi N fois (1 à 4), comme le zoom de la fenêtre\n"
    "  --lines N         seulement les N premières lignes\n"
    "  --thumbnail TAILLE\n"
    "                    une vignette : le haut du fichier (80 colonnes, 50 lignes au plus),\n"
    "                    réduit pour que son plus grand côté fasse TAILLE pixels (16 à 1024)\n"
    "  --text            le texte que montre Ostrane, en UTF-8 avec des fins de ligne LF,\n"
    "                    au lieu d'une image ; - comme TEXTE.txt l'écrit sur la sortie standard\n"
    "  --help            affiche cette aide\n"
    "  --version         affiche la version\n"
    "\n"
    "L'image est écrite d'un coup : en cas d'erreur, aucune image partielle ne reste. Un lien\n"
    "symbolique à la place de l'image est remplacé, et ce vers quoi il menait reste tel quel.\n"
    "Une vignette est écrite dans le fichier donné lui-même.\n"
    "Code de sortie : 0 si l'image est écrite, 1 sinon.\n";

namespace {

// Returns the Failure instead of throwing it, so that each caller's own throw shows where parsing
// stops.
Failure usageError(const std::string& what)
{
    return Failure(what + " (ostrane-render --help pour l'aide)");
}

long long number(const std::string& option, const std::string& text, long long low, long long high)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number in range: "4x" stops before its end, while an empty text,
    // "+3" or a value too big for long long is refused by from_chars. All get the same message.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw usageError("Valeur incorrecte pour " + option + " : « " + text + " » (de "
                         + std::to_string(low) + " à " + std::to_string(high) + ")");
    return value;
}

} // namespace

RenderCommand parseRenderCommandLine(const std::vector<std::string>& arguments)
{
    RenderCommand command;
    std::vector<std::string> files;
    // These record that an option was given, which the command's fields cannot tell: --scale 1
    // leaves the same value as no --scale.
    bool scaled = false, drawn = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string argument = arguments[i];
        if (argument == "--") {
            // Everything after "--" is a file, which allows names that start with '-'.
            files.insert(files.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                         arguments.end());
            break;
        }
        // A lone "-" counts as a file name, so it can stand for standard output with --text.
        if (argument.size() < 2 || argument[0] != '-') {
            files.push_back(argument);
            continue;
        }
        // --option=value, or the value as the next argument.
        std::string value;
        // Tells "--scale=", whose empty value is then refused, from "--scale", which takes the
        // next argument. The split is at the first '=', so any later one stays in the value.
        bool hasValue = false;
        if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
            value = argument.substr(equals + 1);
            argument.resize(equals);
            hasValue = true;
        }
        // Moves on to the next argument only when an option asks for its value, so a flag never
        // swallows a file name. That argument is taken whatever it looks like: "--scale --white"
        // fails as a wrong number.
        const auto takeValue = [&]() -> const std::string& {
            if (!hasValue) {
                if (i + 1 >= arguments.size())
                    throw usageError("L'option " + argument + " attend une valeur");
                value = arguments[++i];
            }
            return value;
        };
        // Returns at once: later arguments are not read and missing files are no error, but a
        // mistake before this one has already been thrown.
        if (argument == "--help" && !hasValue) {
            command.action = RenderCommand::Action::Help;
            return command;
        }
        if (argument == "--version" && !hasValue) {
            command.action = RenderCommand::Action::Version;
            return command;
        }
        if (argument == "--text" && !hasValue) {
            command.text = true;
            continue;
        }
        // Only options about the picture, or unknown ones that throw below, get this far; --text
        // has already gone on to the next argument.
        drawn = true;
        if (argument == "--white" && !hasValue) {
            command.white = true;
        } else if (argument == "--scale") {
            command.scale = static_cast<int>(number(argument, takeValue(), 1, 4));
            scaled = true;
        } else if (argument == "--thumbnail") {
            // The lower bounds here and for --lines keep 0 out, since 0 in the command means no
            // thumbnail or every line.
            command.thumbnail = static_cast<int>(number(argument, takeValue(), 16, 1024));
        } else if (argument == "--lines") {
            command.lines = static_cast<std::size_t>(number(argument, takeValue(), 1, 1LL << 40));
        } else {
            // Flags given a value, such as "--white=1", end here too. The message quotes the
            // argument whole, as the shortened name has lost its "=value".
            throw usageError("Option inconnue : « " + arguments[i] + " »");
        }
    }
    // Refused even for --scale 1, because what counts is that the option was given.
    if (scaled && command.thumbnail != 0)
        throw usageError("Une vignette se dessine à l'échelle 1 : --scale et --thumbnail ne vont "
                         "pas ensemble");
    if (command.text && drawn)
        throw usageError("--text écrit tout le texte : --white, --scale, --lines et --thumbnail "
                         "ne vont pas avec");
    // Exactly two names are needed, the input first and the output second.
    if (files.size() != 2)
        throw usageError(files.size() < 2 ? "Il faut un fichier à dessiner et l'image à écrire"
                                          : "Trop de fichiers : un fichier et une image");
    command.input = files[0];
    command.output = files[1];
    return command;
}

} // namespace ostrane
