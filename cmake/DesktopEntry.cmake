# Writes the desktop entry at install time, when the prefix is known: its Exec names the
# installed program by its full path, so that the menu and xdg-open start it from any prefix.
# Set before this runs: OSTRANE_ENTRY_TEMPLATE, OSTRANE_ENTRY_OUTPUT, OSTRANE_NAME,
# OSTRANE_DESKTOP_ID and OSTRANE_BINDIR (relative to the prefix, or absolute).

if(IS_ABSOLUTE "${OSTRANE_BINDIR}")
  set(program "${OSTRANE_BINDIR}/ostrane")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${OSTRANE_BINDIR}/ostrane")
endif()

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
