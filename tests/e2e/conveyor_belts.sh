#!/usr/bin/env bash
# The "Conveyor belts" scene as a user sees and drives it: the boxes ride the
# upper belt to the right, drop onto the lower belt and ride it to the left
# down to the floor; 'w' makes the circle jump; holding 'd' drives the
# trapezoid and holding 'e' the circle along the floor, and they stop when
# the key is let go.
source "$(dirname "$0")/lib.sh"

AWAKE="rgb(230,179,179)" # outline of awake dynamic bodies

# Takes screenshots NAME.png until a region holds more than MIN pixels of a
# colour, for at most TRIES shots; fails with MESSAGE otherwise.
wait_for_pixels()
{
    local name=$1 region=$2 colour=$3 min=$4 tries=$5 message=$6 shot count
    for _ in $(seq 1 "$tries"); do
        shot=$(e2e_shot "$name")
        count=$(e2e_count_colour "$shot" "$region" "$colour" 10)
        [ "$count" -gt "$min" ] && return 0
        e2e_wait_frames 3
    done
    fail "$message ($count pixels after $tries screenshots)"
}

UPPER_RIGHT=$(e2e_world_region 0 30.6 9.5 33)    # above the right half of the upper belt
LOWER_LEFT=$(e2e_world_region -8.5 20.6 -1 23)   # above the left half of the lower belt
FLOOR_LEFT=$(e2e_world_region -18.5 1.2 -12 2.5) # the floor left of the lower belt's end

e2e_start
e2e_select "Conveyor belts"

# The boxes fall onto the upper belt at its left end and ride it to the right.
start=$(e2e_shot start)
[ "$(e2e_count_colour "$start" "$UPPER_RIGHT" "$AWAKE" 10)" -eq 0 ] || fail "boxes on the right of the upper belt already"
wait_for_pixels upper_belt "$UPPER_RIGHT" "$AWAKE" 30 200 "no boxes came along the upper belt"

# 'w' makes the circle jump: it shows up 5 units above where it rests.
# (Near the top of the jump its lowest point is there for most of a second.)
resting_side=$(e2e_world_region -7.3 2.5 -6.7 3.5) # the circle's left edge at rest
resting=$(e2e_shot resting)
[ "$(e2e_count_colour "$resting" "$resting_side" "$AWAKE" 10)" -gt 5 ] || fail "the circle is not resting on the floor"
e2e_key w
wait_for_pixels jump "$(e2e_world_region -6 7.5 -4 8.5)" "$AWAKE" 10 40 "'w' did not make the circle jump"
wait_for_pixels landed "$resting_side" "$AWAKE" 5 40 "the circle did not come down"

# Holding 'd' drives the trapezoid to the right along the floor; let go, it
# stops short of the wall.
e2e_keydown d
wait_for_pixels trapezoid_driven "$(e2e_world_region 9.5 1.5 10.5 4.5)" "$AWAKE" 10 100 "holding 'd' did not drive the trapezoid"
e2e_keyup d
e2e_wait_frames 60
stopped1=$(e2e_shot trapezoid_stopped)
e2e_wait_frames 20
stopped2=$(e2e_shot trapezoid_still)
[ "$(e2e_diff "$stopped1" "$stopped2" "$(e2e_world_region 5 1.2 19 5.5)")" -lt 5 ] || fail "the trapezoid kept moving after 'd' was let go"
[ "$(e2e_count_colour "$stopped2" "$(e2e_world_region 18 1.5 18.9 4.5)" "$AWAKE" 10)" -eq 0 ] || fail "the trapezoid ran on to the wall"

# Holding 'e' drives the circle to the right the same way.
e2e_keydown e
wait_for_pixels circle_driven "$(e2e_world_region -0.5 2.5 0.5 3.5)" "$AWAKE" 5 100 "holding 'e' did not drive the circle"
e2e_keyup e
e2e_wait_frames 60
[ "$(e2e_change_over circle_stopped 20 "$(e2e_world_region -8 1.2 8 5.5)")" -lt 5 ] || fail "the circle kept moving after 'e' was let go"

# The boxes drop from the upper belt's right end onto the lower belt, ride it
# to the left and fall off its left end onto the floor.
wait_for_pixels lower_belt "$LOWER_LEFT" "$AWAKE" 30 300 "no boxes came along the lower belt"
for _ in $(seq 1 300); do
    shot=$(e2e_shot floor)
    awake=$(e2e_count_colour "$shot" "$FLOOR_LEFT" "$AWAKE" 10)
    asleep=$(e2e_count_colour "$shot" "$FLOOR_LEFT" "rgb(153,153,153)" 5)
    [ $((awake + asleep)) -gt 20 ] && break
    e2e_wait_frames 3
done
[ $((awake + asleep)) -gt 20 ] || fail "no boxes reached the floor past the lower belt's left end"

e2e_stop
