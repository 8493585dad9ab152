#!/usr/bin/env bash
# "Top-down car", the scene the program starts with: w drives the car up the
# view, a turns the front wheels only, r puts everything back.
source "$(dirname "$0")/lib.sh"

CAR_COLOUR="rgb(230,179,179)"   # outline of an awake dynamic body
TEXT_COLOUR="rgb(230,153,153)"

VIEW_REGION="${VIEW_W}x$((WINDOW_H - 50))+0+50"     # below the text lines
CAR_REGION=$(e2e_world_region -4 -1.5 4 11)             # the car where it starts
AHEAD_REGION=$(e2e_world_region -8 11 8 40)             # the road in front of it
FRONT_WHEELS=$(e2e_world_region -4.5 6.5 4.5 10.5)

e2e_start
e2e_wait_frames 60   # the tyres settle onto the chassis corners
start=$(e2e_shot start)
[ "$(e2e_count_colour "$start" "$CAR_REGION" "$CAR_COLOUR" 8)" -gt 200 ] || fail "no car at the origin"
[ "$(e2e_count_colour "$start" "$AHEAD_REGION" "$CAR_COLOUR" 8)" -eq 0 ] || fail "car pixels ahead of the car at start"
help=$(e2e_count_colour "$start" "300x14+0+19" "$TEXT_COLOUR" 10)
[ "$help" -gt 50 ] || fail "no help line under the title ($help text pixels)"

# Holding w drives the car forward, up the view.
e2e_keydown w
e2e_wait_frames 10
driving=$(e2e_shot driving)
e2e_keyup w
ahead=$(e2e_count_colour "$driving" "$AHEAD_REGION" "$CAR_COLOUR" 8)
[ "$ahead" -gt 30 ] || fail "holding w did not move the car forward ($ahead car pixels ahead)"

# r restarts: the same car at the same place.
e2e_key r
e2e_wait_frames 60
restarted=$(e2e_shot restarted)
moved=$(e2e_diff "$start" "$restarted" "$VIEW_REGION")
[ "$moved" -lt 50 ] || fail "after r the picture differs from the start ($moved pixels)"

# Holding a (without driving) turns the front wheels.
e2e_keydown a
e2e_wait_frames 20
steering=$(e2e_shot steering)
e2e_keyup a
front=$(e2e_diff "$restarted" "$steering" "$FRONT_WHEELS")
[ "$front" -gt 40 ] || fail "holding a did not turn the front wheels ($front pixels)"

# Released, the wheels come back straight.
e2e_wait_frames 40
straight=$(e2e_shot straight)
back=$(e2e_diff "$restarted" "$straight" "$FRONT_WHEELS")
[ "$back" -lt $((front / 4)) ] || fail "the front wheels did not come back ($back pixels)"

e2e_stop
