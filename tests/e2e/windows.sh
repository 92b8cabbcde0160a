# SPDX-FileCopyrightText: 2026 Korrin
# SPDX-License-Identifier: MIT

# Ways to look at the program on the display that scripts/x-session gives a check; sourced by
# the checks that run the installed or packaged program (bash). Outputs are matched whole, never
# piped into `grep -q`, which may stop reading early and fail the pipe under pipefail.
# Prints nothing on success; on a failure the functions return non-zero.

# Runs the command until it succeeds, for at most $1 seconds.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((${EPOCHREALTIME/./} + seconds * 1000000))
  until "$@"; do
    ((${EPOCHREALTIME/./} < deadline)) || return 1
    sleep 0.1
  done
}

# The id of the visible window titled "Ostrane" of process $1; fails when there is none yet.
main_window_of() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = Ostrane ] &&
      [[ $(xwininfo -id "$w" 2>/dev/null) != *"Override Redirect State: yes"* ]] &&
      [[ $(xprop -id "$w" WM_TRANSIENT_FOR 2>/dev/null) != *"window id #"* ]]; then
      echo "$w"
      return 0
    fi
  done
  return 1
}

# True when the view of window $1, all selected and copied, holds the bytes of file $2. The copy
# goes to $2.copied.
view_shows() {
  local window=$1 expected=$2
  xdotool windowactivate --sync "$window" 2>/dev/null
  xdotool mousemove --window "$window" 300 200 click 1 key ctrl+a ctrl+c
  copied_matches() {
    timeout 5 xclip -o -selection clipboard -target UTF8_STRING >"$expected.copied" 2>/dev/null &&
      cmp -s "$expected.copied" "$expected"
  }
  wait_for 20 copied_matches
}

# True while process $1 has a visible popup menu.
menu_open() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    [[ $(xwininfo -id "$w" 2>/dev/null) == *"Override Redirect State: yes"* ]] && return 0
  done
  return 1
}

# Ends process $1, whose main window is $2, by "&Quitter" in its context menu, which writes
# nothing; fails when the menu does not open or the process does not end.
quit_through_menu() {
  local pid=$1 window=$2
  xdotool mousemove --window "$window" 400 250 click 3
  wait_for 20 menu_open "$pid" || return 1
  xdotool key q
  wait_for 20 eval '! kill -0 "$pid" 2>/dev/null'
}
