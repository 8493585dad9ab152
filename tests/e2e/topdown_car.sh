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
# The tyres settle onto the chassis corners.
e2e_wait_still start 20 1 "$VIEW_REGION" 600 "the car does not settle"
start="$E2E_DIR/start_2.png"
[ "$(e2e_count_colour "$start" "$CAR_REGION" "$CAR_COLOUR" 8)" -gt 200 ] || fail "no car at the origin"
[ "$(e2e_count_colour "$start" "$AHEAD_REGION" "$CAR_COLOUR" 8)" -eq 0 ] || fail "car pixels ahead of the car at start"
help=$(e2e_count_colour "$start" "300x14+0+19" "$TEXT_COLOUR" 10)
[ "$help" -gt 50 ] || fail "no help line under the title ($help text pixels)"

# Holding w drives the car forward, up the view.
e2e_keydown w
e2e_wait_for driving 120 -gt 30 "holding w did not move the car forward (car pixels ahead)" \
    e2e_count_colour "$AHEAD_REGION" "$CAR_COLOUR" 8
e2e_keyup w

# r restarts: the same car at the same place.
e2e_key r
e2e_wait_still restarted 20 1 "$VIEW_REGION" 600 "the car does not settle after r"
restarted="$E2E_DIR/restarted_2.png"
moved=$(e2e_diff "$start" "$restarted" "$VIEW_REGION")
[ "$moved" -lt 50 ] || fail "after r the picture differs from the start ($moved pixels)"

# Holding a (without driving) turns the front wheels.
e2e_keydown a
e2e_wait_for steering 120 -gt 40 "holding a did not turn the front wheels" e2e_diff "$restarted" "$FRONT_WHEELS"
e2e_keyup a
front=$(e2e_diff "$restarted" "$E2E_DIR/steering.png" "$FRONT_WHEELS")

# Released, the wheels come back straight.
e2e_wait_for straight 300 -lt $((front / 4)) "the front wheels did not come back" e2e_diff "$restarted" "$FRONT_WHEELS"

e2e_stop
