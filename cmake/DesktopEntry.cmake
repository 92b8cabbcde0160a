# SPDX-FileCopyrightText: 2026 Korrin
# SPDX-License-Identifier: MIT

# Writes a desktop entry, or a file of the same format (the thumbnailer), at install time, when
# the prefix is known: its Exec names the installed program by its full path, so that the menu,
# xdg-open and file managers start it from any prefix.
# Set before this runs: OSTRANE_ENTRY_TEMPLATE, OSTRANE_ENTRY_OUTPUT, OSTRANE_NAME,
# OSTRANE_DESKTOP_ID, OSTRANE_BINDIR (relative to the prefix, or absolute) and OSTRANE_PROGRAM,
# the program's file name.

if(IS_ABSOLUTE "${OSTRANE_BINDIR}")
  set(program "${OSTRANE_BINDIR}/${OSTRANE_PROGRAM}")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${OSTRANE_BINDIR}/${OSTRANE_PROGRAM}")
endif()
# TryExec is a path, not a command line: only the file's string escape applies.
string(REPLACE "\\" "\\\\" OSTRANE_TRY_EXEC "${program}")

# The Desktop Entry Specification's Exec rules: a path holding a reserved character is quoted,
# with a backslash before " ` $ and \ inside the quotes; '%' is doubled, since alone it starts a
# field code. Then the file's own string escape doubles every backslash again.
set(exec "${program}")
if(program MATCHES "[^A-Za-z0-9/._+,:@=-]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${program}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")
set(OSTRANE_EXEC "${exec}")

configure_file("${OSTRANE_ENTRY_TEMPLATE}" "${OSTRANE_ENTRY_OUTPUT}" @ONLY)
