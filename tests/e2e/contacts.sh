#!/usr/bin/env bash
# Contact handling scenes as a user drives them: in "Conveyor Belt" the boxes
# ride the belt to its right end and drop off; in "One-Sided Platform" the
# ball rests on the platform, and dragged round and up from below it passes
# through and lands on top again; in "Pinball" holding 'a' swings the
# flippers up, and a flipped ball flies to the top wall and stays in the table.
source "$(dirname "$0")/lib.sh"

AWAKE="rgb(230,179,179)"  # outline of an awake dynamic body
ASLEEP="rgb(153,153,153)" # outline of a sleeping one
TEXT="rgb(230,153,153)"

# Pixels of dynamic bodies, awake or asleep, in a region of a screenshot.
body_pixels()
{
    echo $(($(e2e_count_colour "$1" "$2" "$AWAKE" 8) + $(e2e_count_colour "$1" "$2" "$ASLEEP" 4)))
}

# Polls until a region holds more than MIN body pixels, for at most FRAMES
# frames; fails with MESSAGE otherwise.
wait_for_bodies()
{
    local name=$1 region=$2 min=$3 frames=$4 message=$5
    e2e_wait_for "$name" "$frames" -gt "$min" "$message" body_pixels "$region"
}

CURRENT=0
# Switches from the current scene to the one with this title with ']' presses.
select_scene()
{
    local index i
    index=$(e2e_scene_index "$1")
    [ "$index" -ge "$CURRENT" ] || fail "scenes are visited in list order"
    for i in $(seq 1 $((index - CURRENT))); do
        xdotool key bracketright
        e2e_wait_frames 2
    done
    CURRENT=$index
    e2e_wait_frames 20
}

HELP_LINE="360x14+0+19"

e2e_start

# ---- Conveyor Belt: the boxes ride the belt to the right and drop off its end.
select_scene "Conveyor Belt"
BELT_RIGHT=$(e2e_world_region 1 5.6 4.9 7)   # above the right end of the belt
FLOOR_RIGHT=$(e2e_world_region 5.5 0.1 14 2) # the floor past the belt's right end
start=$(e2e_shot belt_start)
[ "$(body_pixels "$start" "$BELT_RIGHT")" -eq 0 ] || fail "boxes at the belt's right end already"
wait_for_bodies belt_carried "$BELT_RIGHT" 20 600 "no boxes came along the belt"
wait_for_bodies belt_dropped "$FLOOR_RIGHT" 40 1200 "no boxes dropped off the belt's right end"

# ---- One-Sided Platform: the ball lands on the platform; dragged round the
# platform's end and up from below, it passes through and rests on top again.
select_scene "One-Sided Platform"
ON_TOP=$(e2e_world_region -1 10.6 1 11.6)      # the ball resting on the platform
UNDERNEATH=$(e2e_world_region -2.5 7.5 2.5 9.4) # just below the platform
HELD_HIGH=$(e2e_world_region -1 14 1 16)
# Once it has come to rest, the ball falls asleep and turns grey.
e2e_wait_for platform_landed 900 -gt 20 "the ball did not come to rest on the platform" \
    e2e_count_colour "$ON_TOP" "$ASLEEP" 4
landed="$E2E_DIR/platform_landed.png"
text=$(e2e_count_colour "$landed" "$HELP_LINE" "$TEXT" 10)
[ "$text" -gt 50 ] || fail "no help line under the title ($text text pixels)"

# 'c' and 'd' are named in the help line but do nothing.
e2e_key c
e2e_key d
e2e_wait_frames 10
after_keys=$(e2e_shot platform_after_c_d)
moved=$(e2e_diff "$landed" "$after_keys" "${VIEW_W}x$((WINDOW_H - 40))+0+40")
[ "$moved" -lt 5 ] || fail "'c' or 'd' changed the picture ($moved pixels)"

e2e_drag -w -k 0 11 5 11 5 4 0 4 0 15
e2e_wait_frames 20
held=$(e2e_shot platform_held_above)
[ "$(body_pixels "$held" "$HELD_HIGH")" -gt 20 ] || fail "dragged up from below, the ball did not pass the platform"
[ "$(body_pixels "$held" "$UNDERNEATH")" -eq 0 ] || fail "the ball is caught under the platform"
xdotool mouseup 1
e2e_wait_frames 120
dropped=$(e2e_shot platform_dropped)
[ "$(body_pixels "$dropped" "$ON_TOP")" -gt 20 ] || fail "let go above the platform, the ball did not land on it"
[ "$(body_pixels "$dropped" "$UNDERNEATH")" -eq 0 ] || fail "let go above the platform, the ball fell through"

# ---- Pinball: 'a' swings the flippers up, a flipped ball hits the top wall.
select_scene "Pinball"
RAISED=$(e2e_world_region -1.5 -0.1 1.5 0.6) # where the flippers' inner ends rise to
BOTTOM=$(e2e_world_region -0.5 -2 0.5 -1.3)  # the table's bottom corner
UPPER_TABLE=$(e2e_world_region -7.8 10 7.8 19.8)
ABOVE_TABLE=$(e2e_world_region -9 20.3 9 44)
# The ball drops onto the right flipper and rolls off it into the bottom corner.
wait_for_bodies pinball_rest "$BOTTOM" 3 600 "the ball did not come down into the table's bottom corner"
e2e_wait_frames 30
rest=$(e2e_shot pinball_rest)
text=$(e2e_count_colour "$rest" "$HELP_LINE" "$TEXT" 10)
[ "$text" -gt 50 ] || fail "no help line under the title ($text text pixels)"
[ "$(body_pixels "$rest" "$RAISED")" -lt 5 ] || fail "the flippers are not down at rest"

e2e_keydown a
wait_for_bodies pinball_flippers_up "$RAISED" 20 60 "holding 'a' did not raise the flippers"
e2e_keyup a
e2e_wait_for pinball_flippers_down 60 -lt 5 "the flippers stayed up after 'a' was let go" body_pixels "$RAISED"

# Dragged from the corner onto the right flipper and let go, the ball is
# thrown by 'a' against the top wall and comes back down into the corner:
# the walls hold it in on every side.
[ "$(body_pixels "$rest" "$BOTTOM")" -gt 3 ] || fail "the ball did not stay in the table's bottom corner"

# Body pixels in a region of a screenshot; fails the check as soon as the
# ball shows above the table.
in_table()
{
    [ "$(body_pixels "$1" "$ABOVE_TABLE")" -eq 0 ] || fail "the ball left the table through the top wall"
    body_pixels "$1" "$2"
}

e2e_drag -w -k 0 -1.72 0 -0.6 0.9 -0.25
xdotool mouseup 1
e2e_keydown a
e2e_wait_for pinball_flight 300 -gt 3 "the flipped ball never reached the upper half of the table" in_table "$UPPER_TABLE"
e2e_keyup a
e2e_wait_for pinball_back 900 -gt 3 "the ball did not come back down into the table" in_table "$BOTTOM"

e2e_stop
