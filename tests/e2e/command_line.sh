#!/usr/bin/env bash
# The command line goes to the windowing toolkit: its -display names the
# display (before DISPLAY does), its -geometry the window's size. The program
# says there is no display only when none of them opens.
source "$(dirname "$0")/lib.sh"

NO_SUCH_DISPLAY=":9876"
xdpyinfo -display "$NO_SUCH_DISPLAY" >/dev/null 2>&1 && fail "display $NO_SUCH_DISPLAY exists here"

# Starts the program, checks its window is W x H, and quits it; a normal run
# prints nothing.
runs_with_window()
{
    local size=$1
    shift
    e2e_start "$@"
    local geometry
    geometry=$(xdotool getwindowgeometry "$WIN" | awk '/Geometry:/ { print $2 }')
    [ "$geometry" = "$size" ] || fail "with '$*' the window is $geometry, not $size"
    e2e_stop
    [ ! -s "$E2E_DIR/stderr.txt" ] || fail "with '$*' the program printed: $(cat "$E2E_DIR/stderr.txt")"
    [ ! -s "$E2E_DIR/stdout.txt" ] || fail "with '$*' the program printed: $(cat "$E2E_DIR/stdout.txt")"
}

# Runs the program where no display opens: one line that names the display
# asked for, and a failure status.
says_no_display()
{
    local expected=$1 status=0 output
    shift
    output=$(env "$@" 2>&1) || status=$?
    [ "$status" -ne 0 ] || fail "exit status 0 with '$*'"
    [ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] || fail "expected one line with '$*', got: $output"
    [[ "$output" == *"$expected"* ]] || fail "the message with '$*' does not name $expected: $output"
}

# -display names a display that works, with DISPLAY unset or naming none.
E2E_ENV="-u DISPLAY" runs_with_window 640x480 -display "$DISPLAY"
E2E_ENV="DISPLAY=$NO_SUCH_DISPLAY" runs_with_window 640x480 -display "$DISPLAY"

# Nothing opens: -display naming no display, or DISPLAY naming none.
says_no_display "$NO_SUCH_DISPLAY" -u DISPLAY "$SCENELAB" -display "$NO_SUCH_DISPLAY"
says_no_display "$NO_SUCH_DISPLAY" DISPLAY="$NO_SUCH_DISPLAY" "$SCENELAB"
says_no_display "$NO_SUCH_DISPLAY" DISPLAY="$DISPLAY" "$SCENELAB" -display "$NO_SUCH_DISPLAY"

# -geometry sizes the window; without a size in it the default stays.
runs_with_window 640x480
runs_with_window 640x480 -geometry +30+40
runs_with_window 800x600 -geometry 800x600

# At 800 x 600 the panel still stands at the right edge and the view fills the rest.
e2e_start -geometry 800x600
big=$(e2e_shot big_window)
buttons=$(e2e_count_colour "$big" "200x600+600+0" "rgb(41,74,122)" 8)
[ "$buttons" -gt 1000 ] || fail "no panel buttons at the right edge of the 800 x 600 window ($buttons pixels)"
stray=$(e2e_count_colour "$big" "600x600+0+0" "rgb(41,74,122)" 8)
[ "$stray" -lt 50 ] || fail "panel colours inside the view of the 800 x 600 window ($stray pixels)"
e2e_stop
