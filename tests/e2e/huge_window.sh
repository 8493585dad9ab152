#!/usr/bin/env bash
# A window larger than the OpenGL context can draw (its largest viewport and
# renderbuffer) is made smaller, with one line that says so, both at start-up
# and when the running window is resized past it, and the program goes on
# drawing. A 32767 x 32767 window used to crash the software driver.
source "$(dirname "$0")/lib.sh"

TITLE_REGION="300x20+0+0"
PATTERN='^scenelab: a window of 32767 x 32767 is more than this OpenGL can draw; it is made ([0-9]+) x ([0-9]+)$'

# Waits up to 30 s for the n-th line of standard error.
wait_for_lines()
{
    local n=$1 _
    for _ in $(seq 1 300); do
        [ "$(wc -l <"$E2E_DIR/stderr.txt")" -ge "$n" ] && return 0
        sleep 0.1
    done
    fail "no line $n on standard error: $(cat "$E2E_DIR/stderr.txt")"
}

# Waits up to 30 s for the window to have the size W x H.
wait_for_size()
{
    local size=$1 geometry _
    for _ in $(seq 1 300); do
        geometry=$(xdotool getwindowgeometry "$WIN" | awk '/Geometry:/ { print $2 }')
        [ "$geometry" = "$size" ] && return 0
        sleep 0.1
    done
    fail "the window is $geometry, not $size"
}

# The title as the screen shows it (the window is far larger than the screen).
title_shot() { import -window root -crop "$TITLE_REGION" +repage "$E2E_DIR/$1.png" && echo "$E2E_DIR/$1.png"; }

# Switches to the next scene and waits up to 30 s for its title: frames are drawn.
draws_next_scene()
{
    local before after _
    before=$(title_shot "$1_before")
    xdotool key bracketright
    for _ in $(seq 1 60); do
        after=$(title_shot "$1_after")
        [ "$(e2e_diff "$before" "$after")" -gt 20 ] && return 0
        sleep 0.5
    done
    fail "no new frame $2"
}

e2e_start -geometry 32767x32767
wait_for_lines 1
[[ "$(sed -n 1p "$E2E_DIR/stderr.txt")" =~ $PATTERN ]] || fail "the first line is: $(cat "$E2E_DIR/stderr.txt")"
fitted="${BASH_REMATCH[1]}x${BASH_REMATCH[2]}"
[ "${BASH_REMATCH[1]}" -lt 32767 ] && [ "${BASH_REMATCH[2]}" -lt 32767 ] || fail "the size was not reduced: $fitted"
wait_for_size "$fitted"
draws_next_scene start "after the window was made $fitted at start-up"

xdotool windowsize "$WIN" 32767 32767
wait_for_lines 2
[[ "$(sed -n 2p "$E2E_DIR/stderr.txt")" =~ $PATTERN ]] || fail "the second line is: $(cat "$E2E_DIR/stderr.txt")"
[ "${BASH_REMATCH[1]}x${BASH_REMATCH[2]}" = "$fitted" ] || fail "reduced to ${BASH_REMATCH[1]}x${BASH_REMATCH[2]} this time"
wait_for_size "$fitted"
draws_next_scene resized "after the running window was resized past the limit"
[ "$(wc -l <"$E2E_DIR/stderr.txt")" -eq 2 ] || fail "more lines than reductions: $(cat "$E2E_DIR/stderr.txt")"
[ ! -s "$E2E_DIR/stdout.txt" ] || fail "the program printed: $(cat "$E2E_DIR/stdout.txt")"
e2e_stop
