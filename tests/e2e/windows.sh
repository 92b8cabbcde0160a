# A private X display with a window manager, and ways to look at the program on it; sourced by
# the checks that run the real program (bash). Outputs are matched whole, never piped into
# `grep -q`, which may stop reading early and fail the pipe under pipefail.
#   xsession_start FOLDER    Xvfb and openbox; DISPLAY is exported; FOLDER keeps their logs
#   xsession_stop            ends what xsession_start started, newest first
# Prints nothing on success; on a failure the functions return non-zero.

xsession_pids=()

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

xsession_start() {
  local folder=$1
  unset WAYLAND_DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS DISPLAY
  export QT_QPA_PLATFORM=xcb
  # Xvfb picks a free display number itself and writes it once it accepts connections.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$folder/display" \
    >"$folder/xvfb.log" 2>&1 &
  xsession_pids+=($!)
  display_ready() { grep -q '^[0-9][0-9]*$' "$folder/display" 2>/dev/null; }
  wait_for 20 display_ready || { cat "$folder/xvfb.log"; return 1; }
  export DISPLAY=:$(cat "$folder/display")
  openbox --sm-disable >"$folder/openbox.log" 2>&1 &
  xsession_pids+=($!)
  wait_for 20 wmctrl -m >/dev/null 2>&1
}

xsession_stop() {
  local i
  for ((i = ${#xsession_pids[@]} - 1; i >= 0; i--)); do
    kill "${xsession_pids[i]}" 2>/dev/null
    wait "${xsession_pids[i]}" 2>/dev/null
  done
  xsession_pids=()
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
