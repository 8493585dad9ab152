#!/usr/bin/env bash
# The geometry diagnostic scenes as a user drives them: the closest points
# of "Distance Test", the contact points of "PolyCollision" and the boxes of
# "Dynamic Tree", with the keys that move, churn and reseed them.
source "$(dirname "$0")/lib.sh"

TEXT_REGION="${VIEW_W}x50+0+19"      # the lines below the title
VIEW_REGION="${VIEW_W}x$((WINDOW_H - 70))+0+70"
STATISTICS_CHECKBOX="458 322"        # the panel's "Statistics" box

count() { e2e_count_colour "$1" "$2" "$3" "${4:-6}"; }

# ---- Distance Test ------------------------------------------------------------
e2e_start
e2e_select "Distance Test"
RED="rgb(255,0,0)"
YELLOW="rgb(255,255,0)"
GAP=$(e2e_world_region 7 -3 15 3)
# At the start the gap is a twentieth of a unit, under a pixel: lift the box
# half a unit so the two closest points stand apart.
e2e_key w w w w w
apart=$(e2e_shot distance_apart)
[ "$(count "$apart" "$GAP" "$RED")" -gt 8 ] || fail "no red closest point on the board"
[ "$(count "$apart" "$GAP" "$YELLOW")" -gt 8 ] || fail "no yellow closest point on the small box"

# a moves the small box over the board, s presses it into the board: the
# closest points meet (the yellow one covers the red one).
e2e_key a a a a a a a a a a
over=$(e2e_shot distance_over_board)
[ "$(e2e_diff "$apart" "$over" "$GAP")" -gt 20 ] || fail "a did not move the small box"
[ "$(e2e_diff "$apart" "$over" "$TEXT_REGION")" -gt 5 ] || fail "the distance line did not change"
[ "$(count "$over" "$GAP" "$RED")" -gt 8 ] || fail "over the board, no red point"
e2e_key s s s s s s s
touching=$(e2e_shot distance_touching)
[ "$(count "$touching" "$GAP" "$RED")" -eq 0 ] || fail "touching, the red point still shows beside the yellow one"
[ "$(count "$touching" "$GAP" "$YELLOW")" -gt 8 ] || fail "touching, no closest point"
[ "$(e2e_diff "$over" "$touching" "$TEXT_REGION")" -gt 5 ] || fail "the distance line did not change on touching"
e2e_key w w w w w w w
again=$(e2e_shot distance_apart_again)
[ "$(e2e_diff "$over" "$again" "$TEXT_REGION")" -eq 0 ] || fail "w as often as s does not give the same distance"
[ "$(count "$again" "$GAP" "$RED")" -gt 8 ] || fail "apart again, no red point"

# This scene runs the base step: pausing adds the pause line.
e2e_key p
paused=$(e2e_shot distance_paused)
[ "$(e2e_diff "$again" "$paused" "$TEXT_REGION")" -gt 20 ] || fail "no pause line in Distance Test"
e2e_key p
e2e_stop

# ---- PolyCollision --------------------------------------------------------------
e2e_start
e2e_select "PolyCollision"
start=$(e2e_shot poly_start)
# Neither the pause line nor the statistics ever appear here.
e2e_key p
paused=$(e2e_shot poly_paused)
[ "$(e2e_diff "$start" "$paused" "$TEXT_REGION")" -eq 0 ] || fail "pausing changed the PolyCollision lines"
e2e_key p
e2e_click $STATISTICS_CHECKBOX
e2e_wait_frames 5
stats=$(e2e_shot poly_statistics)
[ "$(e2e_diff "$start" "$stats" "$TEXT_REGION")" -eq 0 ] || fail "statistics appeared in PolyCollision"
e2e_click $STATISTICS_CHECKBOX

# Down to the fixed box's height, then left until the count changes.
e2e_key s s s s s s s s s s s s s s s s
touched=""
for _ in $(seq 1 30); do
    xdotool key --delay 20 a a a a a a a a a a
    e2e_wait_frames 3
    now=$(e2e_shot poly_moving)
    if [ "$(e2e_diff "$start" "$now" "$TEXT_REGION")" -gt 0 ]; then
        touched=$now
        break
    fi
done
[ -n "$touched" ] || fail "moving left never changed the point count"
cp "$touched" "$E2E_DIR/poly_touching.png"
red=$(count "$touched" "$(e2e_world_region -2 -2 2 2)" "rgb(230,77,77)" 8)
[ "$red" -gt 3 ] || fail "the count changed but no contact point is drawn ($red pixels)"
e2e_stop

# ---- Dynamic Tree ---------------------------------------------------------------
e2e_start
e2e_select "Dynamic Tree"
tree=$(e2e_shot tree_start)
BOXES_REGION=$(e2e_world_region -16 -1 16 32)
[ "$(count "$tree" "$BOXES_REGION" "rgb(230,230,230)" 4)" -gt 1000 ] || fail "no boxes"
[ "$(count "$tree" "$BOXES_REGION" "rgb(153,153,230)" 4)" -gt 50 ] || fail "no boxes marked by the query"
[ "$(count "$tree" "$BOXES_REGION" "rgb(51,230,51)" 4)" -gt 3 ] || fail "no green start of the ray"
[ "$(count "$tree" "$BOXES_REGION" "rgb(230,51,51)" 4)" -gt 3 ] || fail "no red end of the ray"
[ "$(count "$tree" "$BOXES_REGION" "rgb(51,51,230)" 4)" -gt 3 ] || fail "no blue point where the ray hits"

# The same seed every time: a restart and a scene switch give the same boxes.
e2e_key r
e2e_wait_frames 10
restarted=$(e2e_shot tree_restarted)
[ "$(e2e_diff "$tree" "$restarted" "$VIEW_REGION")" -eq 0 ] || fail "a restart gave another layout"
e2e_key bracketright
e2e_wait_frames 10
e2e_key bracketleft
e2e_wait_frames 10
returned=$(e2e_shot tree_returned)
[ "$(e2e_diff "$tree" "$returned" "$VIEW_REGION")" -eq 0 ] || fail "coming back gave another layout"

# c with every box in the tree adds nothing; d removes boxes.
e2e_key c
full=$(e2e_shot tree_c_when_full)
[ "$(e2e_diff "$tree" "$full" "$VIEW_REGION")" -eq 0 ] || fail "c changed a full tree"
e2e_key d d d d d d d d d d d d d d d d d d d d
fewer=$(e2e_shot tree_fewer)
before=$(count "$tree" "$BOXES_REGION" "rgb(230,230,230)" 4)
after=$(count "$fewer" "$BOXES_REGION" "rgb(230,230,230)" 4)
[ "$after" -lt "$before" ] || fail "d removed no boxes ($before -> $after box pixels)"

# No pause line here either, and auto mode churns the boxes even while paused.
e2e_key p
paused=$(e2e_shot tree_paused)
[ "$(e2e_diff "$fewer" "$paused" "$TEXT_REGION")" -eq 0 ] || fail "pausing changed the Dynamic Tree lines"
e2e_key a
e2e_wait_frames 10
[ "$(e2e_change_over tree_churn 10 "$VIEW_REGION")" -gt 50 ] || fail "auto mode does not move the boxes while paused"
e2e_key a
e2e_wait_frames 5
[ "$(e2e_change_over tree_calm 10 "$VIEW_REGION")" -eq 0 ] || fail "a did not stop the churn"
e2e_key p
e2e_stop
