#!/usr/bin/env bash
# The six shape and query scenes as a user drives them, each chosen by its
# title: shapes dropped with the number keys, the outlined area query, the
# sweeping rays and their modes, a circle added to and taken from a box, the
# convex hull redrawn on g and every frame in auto mode, and compound bodies
# falling.
source "$(dirname "$0")/lib.sh"

AWAKE="rgb(230,179,179)"      # outline of an awake dynamic body
ASLEEP="rgb(153,153,153)"
DISABLED="rgb(128,128,77)"
STATIC="rgb(128,230,128)"
PROBE="rgb(102,179,204)"      # the query circle of "Polygon Shapes"
OUTLINE="rgb(242,242,153)"    # fixtures the query found
VIEW="${VIEW_W}x$((WINDOW_H - 70))+0+70"   # the view below the text lines
LINE1="${VIEW_W}x14+0+20"     # first scene line (baseline 30)
LINE2="${VIEW_W}x14+0+35"     # second scene line (baseline 45)
LINE3="${VIEW_W}x14+0+50"     # the second when paused, under "****PAUSED****"

open_scene()
{
    e2e_start
    e2e_select "$1"
}

# Body pixels of any state in a region of a screenshot.
body_pixels()
{
    echo $(($(e2e_count_colour "$1" "$2" "$AWAKE" 3) + $(e2e_count_colour "$1" "$2" "$ASLEEP" 3) +
        $(e2e_count_colour "$1" "$2" "$DISABLED" 3)))
}

# ---- Polygon Shapes -----------------------------------------------------------
open_scene "Polygon Shapes"
PROBE_AREA=$(e2e_world_region -3 -1.5 3 3.7)
ABOVE_FLOOR=$(e2e_world_region -20 0.2 20 12)
start=$(e2e_shot poly_start)
[ "$(e2e_count_colour "$start" "$PROBE_AREA" "$PROBE" 3)" -gt 30 ] || fail "no query circle"
[ "$(body_pixels "$start" "$ABOVE_FLOOR")" -eq 0 ] || fail "bodies before anything was dropped"

e2e_key 4 4 4 4 4 4 4 4 1 2 3 5
e2e_wait_for poly_dropped 600 -gt 20 "no shapes outlined in the query circle" e2e_count_colour "$PROBE_AREA" "$OUTLINE" 3
dropped="$E2E_DIR/poly_dropped.png"
[ "$(body_pixels "$dropped" "$ABOVE_FLOOR")" -gt 100 ] || fail "the number keys dropped nothing"

# a switches every second body off (drawn in the inactive colour), a again on.
e2e_key a
off=$(e2e_shot poly_a)
disabled=$(e2e_count_colour "$off" "$ABOVE_FLOOR" "$DISABLED" 3)
[ "$disabled" -gt 20 ] || fail "a switched no body off ($disabled pixels)"
e2e_key a
on=$(e2e_shot poly_aa)
[ "$(e2e_count_colour "$on" "$ABOVE_FLOOR" "$DISABLED" 3)" -eq 0 ] || fail "a again left bodies switched off"

# d twelve times destroys every dropped body.
mapfile -t twelve_d < <(printf 'd\n%.0s' $(seq 1 12))
e2e_key "${twelve_d[@]}"
e2e_wait_frames 5
cleared=$(e2e_shot poly_cleared)
[ "$(body_pixels "$cleared" "$ABOVE_FLOOR")" -eq 0 ] || fail "d left bodies behind"
[ "$(e2e_count_colour "$cleared" "$PROBE_AREA" "$OUTLINE" 3)" -eq 0 ] || fail "outlines with nothing in the circle"
back=$(e2e_diff "$start" "$cleared" "$VIEW")
[ "$back" -lt 10 ] || fail "after d the view differs from the empty start ($back pixels)"
e2e_stop

# ---- Ray-Cast ---------------------------------------------------------------------
open_scene "Ray-Cast"
RAY_AREA=$(e2e_world_region -12 -1 12 21)
closest=$(e2e_shot ray_closest)
e2e_key m
any=$(e2e_shot ray_any)
[ "$(e2e_diff "$closest" "$any" "$LINE2")" -gt 50 ] || fail "m did not change the mode line"
[ "$(e2e_diff "$closest" "$any" "$LINE1")" -eq 0 ] || fail "m changed the help line"
e2e_key m
multiple=$(e2e_shot ray_multiple)
[ "$(e2e_diff "$any" "$multiple" "$LINE2")" -gt 50 ] || fail "the second m did not change the mode line"
e2e_key m
again=$(e2e_shot ray_closest_again)
[ "$(e2e_diff "$closest" "$again" "$LINE2")" -eq 0 ] || fail "three m presses did not bring back the closest mode"

# Dropped shapes hang where they appear (static bodies).
before=$(e2e_count_colour "$again" "$RAY_AREA" "$STATIC" 3)
e2e_key 2 3 4 5 2 3 4 5
e2e_wait_frames 10
hanging=$(e2e_shot ray_dropped)
after=$(e2e_count_colour "$hanging" "$RAY_AREA" "$STATIC" 3)
[ "$after" -gt $((before + 100)) ] || fail "no static shapes appeared ($before, then $after pixels)"
e2e_wait_frames 30
later=$(e2e_shot ray_dropped_later)
# Where the turning ray meets an outline, its line and its hit marker hide
# a few of the outline's pixels: a shape that moved would leave its place
# whole.
convert "$hanging" -crop "$RAY_AREA" +repage -fuzz 3% -fill black +opaque "$STATIC" -fill white -opaque "$STATIC" \
    "$E2E_DIR/ray_static_1.png"
convert "$later" -crop "$RAY_AREA" +repage -fuzz 3% -fill black +opaque "$STATIC" -fill white -opaque "$STATIC" \
    "$E2E_DIR/ray_static_2.png"
moved=$(e2e_diff "$E2E_DIR/ray_static_1.png" "$E2E_DIR/ray_static_2.png")
[ "$moved" -lt 30 ] || fail "the dropped shapes moved ($moved of $after pixels)"

# Paused, the ray stands still; running, it turns.
e2e_key p
paused1=$(e2e_shot ray_paused1)
e2e_wait_frames 20
paused2=$(e2e_shot ray_paused2)
[ "$(e2e_diff "$paused1" "$paused2" "$VIEW")" -eq 0 ] || fail "the ray moved while paused"
e2e_key p
e2e_wait_frames 20
running=$(e2e_shot ray_running)
[ "$(e2e_diff "$paused2" "$running" "$VIEW")" -gt 20 ] || fail "the ray does not turn"
e2e_stop

# ---- Shape Editing ------------------------------------------------------------------
open_scene "Shape Editing"
UNDER_BOX=$(e2e_world_region -3 -0.5 4 4)
# The box lands on the floor and falls asleep.
e2e_wait_for edit_asleep 600 -eq 0 "the box did not come to rest" e2e_count_colour "$VIEW" "$AWAKE" 3
e2e_key p
rest=$(e2e_shot edit_rest)
e2e_key c
with_circle=$(e2e_shot edit_c)
[ "$(e2e_diff "$rest" "$with_circle" "$UNDER_BOX")" -gt 100 ] || fail "c drew no circle"
e2e_key d
without=$(e2e_shot edit_cd)
[ "$(e2e_diff "$with_circle" "$without" "$UNDER_BOX")" -gt 100 ] || fail "d left the circle"
e2e_key c
again=$(e2e_shot edit_cdc)
[ "$(e2e_diff "$with_circle" "$again" "$VIEW")" -eq 0 ] || fail "the second circle is not the first one's twin"

# s shows the flag turning 1 and back to 0; the circle stays drawn.
e2e_key s
sensor=$(e2e_shot edit_s)
[ "$(e2e_diff "$again" "$sensor" "$LINE3")" -gt 5 ] || fail "s did not change the sensor line"
[ "$(e2e_diff "$again" "$sensor" "$VIEW")" -eq 0 ] || fail "s changed the picture"
e2e_key s
solid=$(e2e_shot edit_ss)
[ "$(e2e_diff "$again" "$solid" "$LINE3")" -eq 0 ] || fail "s twice did not restore the sensor line"

# Running again, the solid circle, sunk into the floor, pushes the body up.
BOX_COLUMN=$(e2e_world_region -5 -0.5 5 15)
# Top row of the body pixels, awake or asleep, in the column over the box.
box_top()
{
    convert "$1" -crop "$BOX_COLUMN" +repage -fuzz 3% -fill white -opaque "$AWAKE" -opaque "$ASLEEP" \
        -fill black +opaque white -depth 8 txt:- |
        awk -F'[,: ]+' '/#FFFFFF/ { if (top == "" || $2 < top) top = $2 } END { print top == "" ? 9999 : top }'
}
# Rows the box's top stands above a row.
risen_above() { echo $(($2 - $(box_top "$1"))); }
rest_top=$(box_top "$solid")
e2e_key p
e2e_wait_for edit_pushed 300 -gt 10 "the solid circle did not lift the box (rows above its top at rest)" \
    risen_above "$rest_top"
e2e_stop

# ---- Convex Hull ----------------------------------------------------------------------
open_scene "Convex Hull"
hull1=$(e2e_shot hull1)
e2e_wait_frames 10
hull2=$(e2e_shot hull2)
[ "$(e2e_diff "$hull1" "$hull2" "$VIEW")" -eq 0 ] || fail "the hull changes by itself"
labels=$(e2e_count_colour "$hull1" "$VIEW" "rgb(128,230,128)" 3)
[ "$labels" -gt 10 ] || fail "no point labels ($labels pixels)"
e2e_key g
hull3=$(e2e_shot hull_g)
[ "$(e2e_diff "$hull2" "$hull3" "$VIEW")" -gt 100 ] || fail "g did not draw a new hull"
e2e_key a
[ "$(e2e_change_over hull_auto 5 "$VIEW")" -gt 100 ] || fail "auto mode does not redraw the hull"
e2e_wait_frames 150   # several seconds of fresh points, frame after frame
e2e_key a
[ "$(e2e_change_over hull_still 10 "$VIEW")" -eq 0 ] || fail "a again did not stop auto mode"
e2e_stop

# ---- Edge Shapes --------------------------------------------------------------------------
open_scene "Edge Shapes"
WAVE_AREA=$(e2e_world_region -21 -3 21 22)
e2e_key p
edge1=$(e2e_shot edge_paused1)
e2e_wait_frames 20
edge2=$(e2e_shot edge_paused2)
[ "$(e2e_diff "$edge1" "$edge2" "$VIEW")" -eq 0 ] || fail "the ray moved while paused"
e2e_key p
e2e_wait_frames 20
edge3=$(e2e_shot edge_running)
[ "$(e2e_diff "$edge2" "$edge3" "$VIEW")" -gt 20 ] || fail "the ray does not sweep"
e2e_key 1 2 3 4 5 1 2 3 4 5
e2e_wait_for edge_dropped 600 -gt 100 "no shapes came down on the wave" body_pixels "$WAVE_AREA"
e2e_stop

# ---- Compound Shapes ---------------------------------------------------------------------
open_scene "Compound Shapes"
HIGH=$(e2e_world_region -10 15 10 30)
compound=$(e2e_shot compound_start)
[ "$(body_pixels "$compound" "$HIGH")" -gt 100 ] || fail "no compound bodies up in their columns"
e2e_wait_for compound_fallen 900 -eq 0 "bodies still up high" body_pixels "$HIGH"
fallen="$E2E_DIR/compound_fallen.png"
[ "$(body_pixels "$fallen" "$(e2e_world_region -15 -0.5 15 15)")" -gt 500 ] || fail "the bodies are gone, not fallen"
e2e_key r
e2e_wait_frames 5
restarted=$(e2e_shot compound_restarted)
[ "$(body_pixels "$restarted" "$HIGH")" -gt 100 ] || fail "r did not build the columns again"
e2e_stop
