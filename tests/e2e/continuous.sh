#!/usr/bin/env bash
# The continuous-collision scenes as a user sees and drives them, each chosen
# by its title: the bullet that jumps while paused before its first step and,
# stepped, stops on the plank with the counters showing; the fast plank that
# never sinks through the ground; the time-of-impact boxes, panned into view,
# drawn the same every frame; the Edge Test bodies resting and dragged across
# the joint between two edges; the characters with their text, the runner
# rolling away and a square dropped onto the square loop; the dumped arm that
# stays still until it is dragged.
source "$(dirname "$0")/lib.sh"

AWAKE="rgb(230,179,179)"        # outline of an awake dynamic body
ASLEEP="rgb(153,153,153)"       # and of a sleeping one
TEXT="rgb(230,153,153)"
BIG_BOX="rgb(230,230,230)"      # "Time of Impact" outlines
SWEEP_START="rgb(128,230,128)"
SWEEP_END="rgb(230,128,128)"
SINGLE_STEP_X=538               # the panel's "Single Step" button
SINGLE_STEP_Y=382
COUNTER_LINES="430x45+0+34"     # the three lines under the pause line (baselines 45, 60, 75)
SCENE_LINES="430x45+0+19"       # the three lines under the title (baselines 30, 45, 60)
VIEW_BELOW_TEXT="${VIEW_W}x$((WINDOW_H - 80))+0+80"

# The camera is kept in step with the keys this script presses; every scene
# switch puts it back at the start-up one.
reset_view()
{
    E2E_CENTRE_X=0
    E2E_CENTRE_Y=20
    E2E_ZOOM=1
}

# Pans with an arrow key pressed n times; each press moves the centre 0.5.
pan()
{
    local key=$1 n=$2
    xdotool key --delay 15 --repeat "$n" --repeat-delay 15 "$key"
    case $key in
    Left) E2E_CENTRE_X=$(awk -v c="$E2E_CENTRE_X" -v n="$n" 'BEGIN { print c - 0.5 * n }') ;;
    Right) E2E_CENTRE_X=$(awk -v c="$E2E_CENTRE_X" -v n="$n" 'BEGIN { print c + 0.5 * n }') ;;
    Down) E2E_CENTRE_Y=$(awk -v c="$E2E_CENTRE_Y" -v n="$n" 'BEGIN { print c - 0.5 * n }') ;;
    Up) E2E_CENTRE_Y=$(awk -v c="$E2E_CENTRE_Y" -v n="$n" 'BEGIN { print c + 0.5 * n }') ;;
    esac
    e2e_wait_frames 5
}

# 'x' zooms in by 0.9 per press, 'z' out by 1.1.
zoom()
{
    local key=$1 n=$2 factor
    xdotool key --delay 15 --repeat "$n" --repeat-delay 15 "$key"
    factor=$([ "$key" = x ] && echo 0.9 || echo 1.1)
    E2E_ZOOM=$(awk -v z="$E2E_ZOOM" -v f="$factor" -v n="$n" 'BEGIN { print z * f ^ n }')
    e2e_wait_frames 5
}

count()
{
    e2e_count_colour "$1" "$2" "$3" "${4:-10}"
}

# Starts the program on the scene with this title.
open_scene()
{
    e2e_start
    e2e_select "$1"
    reset_view
}

# ---- Bullet Test ---------------------------------------------------------------
open_scene "Bullet Test"
zoom x 5
pan Down 28                                   # centre (0, 6)
BULLET_START=$(e2e_world_region -1.4 9.5 1.4 10.5)      # where every shot starts, x in [-1, 1]
PLANK_AND_GROUND=$(e2e_world_region -11 -0.5 11 5)
ON_THE_PLANK=$(e2e_world_region -1.4 4.0 1.4 4.7)
UNDER_THE_PLANK=$(e2e_world_region -1.4 2.3 1.4 3.4)

# Paused and restarted, the scene sits before its first step: every frame
# puts the bullet at a new x at the top, and the counters are reset every
# frame, so their lines stay away.
e2e_key p
e2e_key r
e2e_wait_frames 10
paused1=$(e2e_shot bullet_paused_1)
e2e_wait_frames 10
paused2=$(e2e_shot bullet_paused_2)
[ "$(count "$paused1" "$BULLET_START" "$AWAKE")" -gt 8 ] || fail "no bullet at the top while paused"
[ "$(e2e_diff "$paused1" "$paused2" "$BULLET_START")" -gt 4 ] || fail "paused before the first step, the bullet did not jump"
[ "$(e2e_diff "$paused1" "$paused2" "$PLANK_AND_GROUND")" -eq 0 ] || fail "paused, the plank or the ground moved"
[ "$(count "$paused2" "$COUNTER_LINES" "$TEXT")" -eq 0 ] || fail "counter lines with nothing counted"

# Seven single steps: the bullet has come down on the plank and stops on
# its top face, and the distance and time-of-impact lines show up.
for _ in $(seq 1 7); do
    e2e_click "$SINGLE_STEP_X" "$SINGLE_STEP_Y"
done
stepped=$(e2e_shot bullet_on_plank)
[ "$(count "$stepped" "$BULLET_START" "$AWAKE")" -eq 0 ] || fail "the bullet did not fall"
[ "$(count "$stepped" "$ON_THE_PLANK" "$AWAKE")" -gt 8 ] || fail "the bullet is not on the plank after seven steps"
[ "$(count "$stepped" "$UNDER_THE_PLANK" "$AWAKE")" -eq 0 ] || fail "the bullet went through the plank"
text=$(count "$stepped" "$COUNTER_LINES" "$TEXT")
[ "$text" -gt 300 ] || fail "no counter lines after the bullet hit the plank ($text text pixels)"
e2e_key p
e2e_stop

# ---- Continuous Test -----------------------------------------------------------
open_scene "Continuous Test"
PLANK_START=$(e2e_world_region -2.6 18.5 2.6 21.5)
BELOW_THE_GROUND=$(e2e_world_region -9 -4 9 -0.3)
e2e_key p
e2e_key r
e2e_wait_frames 5
held=$(e2e_shot plank_held)
[ "$(count "$held" "$PLANK_START" "$AWAKE")" -gt 20 ] || fail "no plank at its start while paused"
e2e_key p
e2e_holds_for plank_falling 90 -eq 0 "the plank went through the ground" count "$BELOW_THE_GROUND" "$AWAKE"
falling="$E2E_DIR/plank_falling.png"
[ "$(count "$falling" "$PLANK_START" "$AWAKE")" -eq 0 ] || fail "the plank did not fall"
text=$(count "$falling" "$SCENE_LINES" "$TEXT")
[ "$text" -gt 300 ] || fail "no counter lines after the plank hit the ground ($text text pixels)"
e2e_stop

# ---- Time of Impact ------------------------------------------------------------
open_scene "Time of Impact"
pan Right 78
pan Down 150                                  # centre (39, -55)
zoom z 4
toi1=$(e2e_shot toi_1)
e2e_wait_frames 30
toi2=$(e2e_shot toi_2)
[ "$(count "$toi1" "$VIEW_BELOW_TEXT" "$BIG_BOX" 5)" -gt 150 ] || fail "no big box outline"
[ "$(count "$toi1" "$VIEW_BELOW_TEXT" "$SWEEP_START" 5)" -gt 40 ] || fail "no outline of the sweep's start"
[ "$(count "$toi1" "$VIEW_BELOW_TEXT" "$SWEEP_END" 5)" -gt 40 ] || fail "no outline of the sweep's end"
[ "$(count "$toi1" "$SCENE_LINES" "$TEXT")" -gt 150 ] || fail "no toi lines"
[ "$(e2e_diff "$toi1" "$toi2" "${VIEW_W}x${WINDOW_H}+0+0")" -eq 0 ] || fail "the query gave a different picture a moment later"
e2e_stop

# ---- Edge Test -----------------------------------------------------------------
open_scene "Edge Test"
zoom x 10
pan Down 36                                   # centre (0, 2)
GROUND_BAND=$(e2e_world_region -9 -2.5 9 3.5)
ABOVE_THE_MIDDLE=$(e2e_world_region -4 1.3 4 3.5)
e2e_wait_still edge_rest 30 1 "$GROUND_BAND" 600 "the bodies do not rest"
rest1="$E2E_DIR/edge_rest_1.png"
[ "$(count "$rest1" "$(e2e_world_region -1.1 0 0.1 1.1)" "$AWAKE")" -gt 30 ] || fail "the circle is not on the ground at x = -0.5"
[ "$(count "$rest1" "$(e2e_world_region 0.4 0 1.6 1.1)" "$AWAKE")" -gt 30 ] || fail "the box is not on the ground at x = 1"

# The circle, dragged left along the flat, makes way; the box, dragged by
# its centre across the joint at (0, 0), slides over it. Let go, both stay
# down on the ground where they were left.
e2e_drag -w -0.5 0.5 -1.5 0.5 -2.8 0.5
e2e_drag -w 1 0.5 0 0.5 -1.2 0.5
# The box comes to rest; the circle creeps on (nothing slows a rolling
# circle), its spoke turning, and the band is watched apart from the flat's
# part that it creeps along.
LEFT_OF_CIRCLE=$(e2e_world_region -9 -2.5 -4 3.5)
RIGHT_OF_CIRCLE=$(e2e_world_region -1.9 -2.5 9 3.5)
e2e_wait_frames 60
e2e_wait_still edge_dragged 30 30 "$RIGHT_OF_CIRCLE" 300 "the bodies do not rest after the drags"
dragged1="$E2E_DIR/edge_dragged_1.png"
dragged2="$E2E_DIR/edge_dragged_2.png"
[ "$(count "$dragged1" "$(e2e_world_region -3.4 0 -2.2 1.1)" "$AWAKE")" -gt 30 ] || fail "the circle was not dragged aside"
[ "$(count "$dragged1" "$(e2e_world_region -1.9 0 -0.5 1.2)" "$AWAKE")" -gt 30 ] || fail "the box did not come across the joint"
[ "$(count "$dragged1" "$(e2e_world_region 0.45 0 1.6 1.1)" "$AWAKE")" -eq 0 ] || fail "the box stayed where it was"
[ "$(count "$dragged1" "$ABOVE_THE_MIDDLE" "$AWAKE")" -eq 0 ] || fail "a body was thrown up from the ground"
[ "$(e2e_diff "$dragged1" "$dragged2" "$(e2e_world_region -2.1 -0.3 -0.3 1.3)")" -eq 0 ] || fail "the box does not rest after the drag"
[ "$(e2e_diff "$dragged1" "$dragged2" "$LEFT_OF_CIRCLE")" -lt 30 ] || fail "the bodies do not rest after the drags"
e2e_stop

# ---- Character Collision -------------------------------------------------------
open_scene "Character Collision"
LOOP_TOP=$(e2e_world_region -0.8 5.1 0.8 6.3)
RUNNER_PATH=$(e2e_world_region -16 6.05 -7.2 8.5)      # above the edge loop, clear of the hexagon in its dip
lines=$(e2e_shot characters_text)
[ "$(count "$lines" "$SCENE_LINES" "$TEXT")" -gt 900 ] || fail "the three text lines are missing"
e2e_wait_still characters_settled 20 1 "$(e2e_world_region -4 0.1 10 12)" 600 "the characters do not settle"
settled1="$E2E_DIR/characters_settled_1.png"
[ "$(count "$settled1" "$LOOP_TOP" "$AWAKE")" -eq 0 ] || fail "something on the square loop already"
# The runner rolls left along the top of the edge loop and off its end.
[ "$(count "$lines" "$RUNNER_PATH" "$AWAKE")" -gt 10 ] || fail "no runner on the edge loop"
e2e_wait_for runner_gone 600 -eq 0 "the runner did not roll away to the left" count "$RUNNER_PATH" "$AWAKE"

# The big square, lifted off the row of edges, carried over the square loop
# and let go, lands on the loop and stays there.
e2e_drag -w -3 1.5 -3 7.5 0 7.5
e2e_wait_frames 120
on_loop=$(e2e_shot square_on_loop)
[ "$(count "$on_loop" "$LOOP_TOP" "$AWAKE")" -gt 30 ] || fail "the square is not on the square loop"
e2e_stop

# ---- Dump Shell ----------------------------------------------------------------
open_scene "Dump Shell"
ABOVE_THE_ARM=$(e2e_world_region 5 6 15 14)
# Left alone, the arm falls asleep (turns grey) where it lies, and stays.
e2e_wait_for dump_asleep 300 -eq 0 "the arm did not come to rest untouched" count "$VIEW_BELOW_TEXT" "$AWAKE"
still1=$(e2e_shot dump_still_1)
e2e_wait_frames 40
still2=$(e2e_shot dump_still_2)
[ "$(e2e_diff "$still1" "$still2" "$VIEW_BELOW_TEXT")" -eq 0 ] || fail "the arm moved without being touched"
[ "$(count "$still1" "$ABOVE_THE_ARM" "$ASLEEP" 3)" -eq 0 ] || fail "arm pixels above the arm at start"
e2e_drag -w 13 2.5 13 8 12 12
e2e_wait_frames 10
turned=$(e2e_shot dump_turned)
[ "$(count "$turned" "$ABOVE_THE_ARM" "$AWAKE")" -gt 20 ] || fail "dragged up, the arm did not turn about its hinge"
e2e_stop
