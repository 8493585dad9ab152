#!/usr/bin/env bash
# "Web" as a user drives it: chosen by its title, b deletes the lower left
# box together with its three springs, j then deletes the first spring left,
# the one from the floor to the lower right box, and r brings the whole web
# back. The two help lines stand under the title throughout.
source "$(dirname "$0")/lib.sh"

AWAKE="rgb(230,179,179)"  # outline of an awake dynamic body
ASLEEP="rgb(153,153,153)" # outline of a sleeping one
SPRING="rgb(128,204,204)" # a joint
TEXT="rgb(230,153,153)"

box_pixels()
{
    echo $(($(e2e_count_colour "$1" "$2" "$AWAKE" 8) + $(e2e_count_colour "$1" "$2" "$ASLEEP" 3)))
}

spring_pixels() { e2e_count_colour "$1" "$2" "$SPRING" 3; }

# Where the web hangs once it has sagged: boxes near (-4.9, 4.7) and
# (5.1, 14.7); the lower springs run from the floor corners (-10, 0) and
# (10, 0) to the lower boxes' outer corners.
LOWER_LEFT_BOX=$(e2e_world_region -6.2 3.4 -3.8 6)
UPPER_RIGHT_BOX=$(e2e_world_region 3.8 13.4 6.4 16)
LEFT_FLOOR_SPRING=$(e2e_world_region -9.5 0.5 -6.2 3.5)
RIGHT_FLOOR_SPRING=$(e2e_world_region 6.2 0.5 9.5 3.5)
HELP_LINES="420x30+0+19" # baselines 30 and 45

e2e_start
e2e_select "Web"
e2e_wait_frames 120 # the web sags onto its springs (and sways on them for long after)
start=$(e2e_shot start)
[ "$(box_pixels "$start" "$LOWER_LEFT_BOX")" -gt 5 ] || fail "no box at the lower left"
[ "$(box_pixels "$start" "$UPPER_RIGHT_BOX")" -gt 5 ] || fail "no box at the upper right"
[ "$(spring_pixels "$start" "$LEFT_FLOOR_SPRING")" -gt 10 ] || fail "no spring from the floor to the lower left box"
[ "$(spring_pixels "$start" "$RIGHT_FLOOR_SPRING")" -gt 10 ] || fail "no spring from the floor to the lower right box"
text=$(e2e_count_colour "$start" "$HELP_LINES" "$TEXT" 10)
[ "$text" -gt 300 ] || fail "the help lines are missing ($text text pixels)"

# b: the lower left box and its springs disappear, the rest hangs on.
e2e_key b
e2e_wait_frames 10
deleted=$(e2e_shot after_b)
[ "$(e2e_diff "$start" "$deleted" "$LOWER_LEFT_BOX")" -gt 10 ] || fail "b did not change the lower left of the web"
left=$(box_pixels "$deleted" "$LOWER_LEFT_BOX")
[ "$left" -eq 0 ] || fail "the lower left box is still there after b ($left pixels)"
[ "$(spring_pixels "$deleted" "$LEFT_FLOOR_SPRING")" -eq 0 ] || fail "its spring to the floor is still there after b"
[ "$(box_pixels "$deleted" "$UPPER_RIGHT_BOX")" -gt 5 ] || fail "b also took the upper right box"
[ "$(spring_pixels "$deleted" "$RIGHT_FLOOR_SPRING")" -gt 10 ] || fail "b also took the lower right spring"

# j: the first spring still there goes, the one on the right of the floor.
e2e_key j
e2e_wait_frames 10
unhooked=$(e2e_shot after_j)
[ "$(e2e_diff "$deleted" "$unhooked" "$RIGHT_FLOOR_SPRING")" -gt 10 ] || fail "j did not change the lower right spring"
right=$(spring_pixels "$unhooked" "$RIGHT_FLOOR_SPRING")
[ "$right" -eq 0 ] || fail "the spring to the lower right box is still there after j ($right pixels)"
[ "$(box_pixels "$unhooked" "$UPPER_RIGHT_BOX")" -gt 5 ] || fail "j took a box"
text=$(e2e_count_colour "$unhooked" "$HELP_LINES" "$TEXT" 10)
[ "$text" -gt 300 ] || fail "the help lines went away ($text text pixels)"

# r: the whole web again.
e2e_key r
e2e_wait_frames 120
restarted=$(e2e_shot restarted)
[ "$(box_pixels "$restarted" "$LOWER_LEFT_BOX")" -gt 5 ] || fail "no lower left box after r"
[ "$(spring_pixels "$restarted" "$LEFT_FLOOR_SPRING")" -gt 10 ] || fail "no left floor spring after r"
[ "$(spring_pixels "$restarted" "$RIGHT_FLOOR_SPRING")" -gt 10 ] || fail "no right floor spring after r"

e2e_stop
