#!/usr/bin/env bash
# The "Conveyor belts" scene as a user sees and drives it: the boxes ride the
# upper belt to the right, drop onto the lower belt and ride it to the left
# down to the floor; 'w' makes the circle jump; holding 'd' drives the
# trapezoid and holding 'e' the circle along the floor, and they stop when
# the key is let go.
source "$(dirname "$0")/lib.sh"

AWAKE="rgb(230,179,179)" # outline of awake dynamic bodies

# Polls until a region holds more than MIN pixels of a colour, for at most
# FRAMES frames; fails with MESSAGE otherwise.
wait_for_pixels()
{
    local name=$1 region=$2 colour=$3 min=$4 frames=$5 message=$6
    e2e_wait_for "$name" "$frames" -gt "$min" "$message" e2e_count_colour "$region" "$colour" 10
}

# Pixels of boxes, awake or asleep, in a region of a screenshot.
box_pixels()
{
    echo $(($(e2e_count_colour "$1" "$2" "$AWAKE" 10) + $(e2e_count_colour "$1" "$2" "rgb(153,153,153)" 5)))
}

UPPER_RIGHT=$(e2e_world_region 0 30.6 9.5 33)    # above the right half of the upper belt
LOWER_LEFT=$(e2e_world_region -8.5 20.6 -1 23)   # above the left half of the lower belt
FLOOR_LEFT=$(e2e_world_region -18.5 1.2 -12 2.5) # the floor left of the lower belt's end

e2e_start
e2e_select "Conveyor belts"

# The boxes fall onto the upper belt at its left end and ride it to the right.
start=$(e2e_shot start)
[ "$(e2e_count_colour "$start" "$UPPER_RIGHT" "$AWAKE" 10)" -eq 0 ] || fail "boxes on the right of the upper belt already"
wait_for_pixels upper_belt "$UPPER_RIGHT" "$AWAKE" 30 1200 "no boxes came along the upper belt"

# 'w' makes the circle jump: it shows up 5 units above where it rests.
# (Near the top of the jump its lowest point is there for most of a second.)
resting_side=$(e2e_world_region -7.3 2.5 -6.7 3.5) # the circle's left edge at rest
resting=$(e2e_shot resting)
[ "$(e2e_count_colour "$resting" "$resting_side" "$AWAKE" 10)" -gt 5 ] || fail "the circle is not resting on the floor"
e2e_key w
wait_for_pixels jump "$(e2e_world_region -6 7.5 -4 8.5)" "$AWAKE" 10 120 "'w' did not make the circle jump"
wait_for_pixels landed "$resting_side" "$AWAKE" 5 240 "the circle did not come down"

# Holding 'd' drives the trapezoid to the right along the floor; let go, it
# stops short of the wall.
e2e_keydown d
wait_for_pixels trapezoid_driven "$(e2e_world_region 9.5 1.5 10.5 4.5)" "$AWAKE" 10 600 "holding 'd' did not drive the trapezoid"
e2e_keyup d
e2e_wait_still trapezoid_stopped 20 5 "$(e2e_world_region 5 1.2 19 5.5)" 300 "the trapezoid kept moving after 'd' was let go"
stopped2="$E2E_DIR/trapezoid_stopped_2.png"
[ "$(e2e_count_colour "$stopped2" "$(e2e_world_region 18 1.5 18.9 4.5)" "$AWAKE" 10)" -eq 0 ] || fail "the trapezoid ran on to the wall"

# Holding 'e' drives the circle to the right the same way.
e2e_keydown e
wait_for_pixels circle_driven "$(e2e_world_region -0.5 2.5 0.5 3.5)" "$AWAKE" 5 600 "holding 'e' did not drive the circle"
e2e_keyup e
e2e_wait_still circle_stopped 20 5 "$(e2e_world_region -8 1.2 8 5.5)" 300 "the circle kept moving after 'e' was let go"

# The boxes drop from the upper belt's right end onto the lower belt, ride it
# to the left and fall off its left end onto the floor.
wait_for_pixels lower_belt "$LOWER_LEFT" "$AWAKE" 30 1800 "no boxes came along the lower belt"
e2e_wait_for floor 1800 -gt 20 "no boxes reached the floor past the lower belt's left end" box_pixels "$FLOOR_LEFT"

e2e_stop
