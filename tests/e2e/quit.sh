#!/usr/bin/env bash
# Esc, the Quit button and the window manager's close end the program with
# status 0: the main loop is left, then the window and the display are
# closed, and nothing is printed.
source "$(dirname "$0")/lib.sh"

QUIT_BUTTON="538 415"

# Waits up to 10 s for the program to end; fails unless its status is 0.
ends_with_status_zero()
{
    local how=$1 status=0 _
    for _ in $(seq 1 200); do
        kill -0 "$APP_PID" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$APP_PID" 2>/dev/null && fail "the program still runs 10 s after $how"
    wait "$APP_PID" || status=$?
    APP_PID=""
    [ "$status" -eq 0 ] || fail "exit status $status after $how"
    e2e_wait_window_gone
    e2e_stop_counter
    [ ! -s "$E2E_DIR/stderr.txt" ] && [ ! -s "$E2E_DIR/stdout.txt" ] ||
        fail "after $how the program printed: $(cat "$E2E_DIR/stderr.txt" "$E2E_DIR/stdout.txt")"
}

e2e_start
# A click as e2e_click makes it, but for the frames after it: there are none.
xdotool mousemove --window "$WIN" $QUIT_BUTTON
e2e_wait_frames 2
xdotool mousedown 1
e2e_wait_frames 2
xdotool mouseup 1
ends_with_status_zero "a click on Quit"

# Esc in the middle of a scene's text and motion.
e2e_start
e2e_select "Tumbler"
xdotool key Escape
ends_with_status_zero "Esc"

# The window manager's close (what its close button sends) while recording:
# the recording is written whole on the way out.
e2e_start --record "$E2E_DIR/closed.json"
e2e_select "Pyramid"
e2e_wait_frames 20
"$WM_CLOSE" "$WIN" || fail "the close message could not be sent"
ends_with_status_zero "the window manager's close"
replayed=$("$WORLDJSON" replay "$E2E_DIR/closed.json") || fail "the recording left at the close does not replay: $replayed"
frames=$(sed -n 's/^ *frames *//p' <<<"$replayed")
[ "${frames:-0}" -ge 20 ] || fail "the recording left at the close holds ${frames:-no} frames"
