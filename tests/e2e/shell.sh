#!/usr/bin/env bash
# The window as a user meets it: title, panel, scene switching, pause, a Draw
# option, dragging a body and quitting.
source "$(dirname "$0")/lib.sh"

# Panel controls (window pixels) in the panel's fixed layout.
AABBS_CHECKBOX="458 220"
VEL_ITERS_FIELD="470 46"
VEL_ITERS_ROW="190x18+$((VIEW_W + 5))+37"
SCENE_LIST="540 28"
VIEW_REGION="${VIEW_W}x$((WINDOW_H - 40))+0+40"   # the view below the text lines
PANEL_REGION="${PANEL_W}x${WINDOW_H}+${VIEW_W}+0"
LIST_REGION="190x16+$((VIEW_W + 5))+20"

e2e_start

# Mesa's software rasterizer works for the program with at most 8 threads
# when the user named no number.
if [ -z "${LP_NUM_THREADS+set}" ]; then
  workers=$(grep -lx 'llvmpipe-[0-9]*' /proc/"$APP_PID"/task/*/comm 2>/dev/null | wc -l)
  [ "$workers" -le 8 ] || fail "$workers rasterizer threads"
fi

# Title and panel.
title=$(xdotool getwindowname "$WIN")
[[ "$title" =~ ^Box2D\ Version\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "window title is '$title'"
start=$(e2e_shot start)
buttons=$(e2e_count_colour "$start" "$PANEL_REGION" "rgb(41,74,122)" 8)
[ "$buttons" -gt 1000 ] || fail "no panel buttons on the right edge ($buttons button pixels)"
stray=$(e2e_count_colour "$start" "${VIEW_W}x${WINDOW_H}+0+0" "rgb(41,74,122)" 8)
[ "$stray" -lt 50 ] || fail "panel colours inside the view ($stray pixels)"
title_text=$(e2e_count_colour "$start" "200x20+0+0" "rgb(230,153,153)" 10)
[ "$title_text" -gt 20 ] || fail "no scene title at the top left"

# ']' switches to the next scene: the picture and the list change.
e2e_key bracketright
e2e_wait_frames 20
next=$(e2e_shot next_scene)
changed=$(e2e_diff "$start" "$next" "$VIEW_REGION")
[ "$changed" -gt 500 ] || fail "']' did not change the picture ($changed pixels)"
list_changed=$(e2e_diff "$start" "$next" "$LIST_REGION")
[ "$list_changed" -gt 20 ] || fail "the list still shows the old title"

# 'p' freezes a moving scene.
e2e_key bracketleft
e2e_wait_frames 10
e2e_select "Varying Restitution"
[ "$(e2e_change_over moving 10 "$VIEW_REGION")" -gt 0 ] || fail "the bouncing balls do not move"
e2e_key p
e2e_wait_frames 5
frozen=$(e2e_change_over paused 20 "$VIEW_REGION")
[ "$frozen" -eq 0 ] || fail "'p' did not freeze the picture ($frozen pixels moved)"

# Ticking "AABBs" in the panel draws the bounding boxes.
e2e_click $AABBS_CHECKBOX
e2e_wait_frames 5
aabbs=$(e2e_shot aabbs)
boxes=$(e2e_count_colour "$aabbs" "$VIEW_REGION" "rgb(230,77,230)" 10)
[ "$boxes" -gt 100 ] || fail "ticking AABBs drew no boxes ($boxes pixels)"
e2e_click $AABBS_CHECKBOX
e2e_key p

# Typing into a panel field does not reach the shell: 'p' typed into
# "Vel Iters" does not pause; after a click on the view it does again.
e2e_click $VEL_ITERS_FIELD
e2e_key p
[ "$(e2e_change_over typed 10 "$VIEW_REGION")" -gt 0 ] || fail "'p' typed into a panel field paused the scene"
e2e_click 220 470
e2e_key p
e2e_wait_frames 5
[ "$(e2e_change_over refrozen 10 "$VIEW_REGION")" -eq 0 ] || fail "'p' after leaving the field did not pause"
e2e_key p

# Keys typed into a field faster than the frames come all count: "123", two
# Backspaces 1 ms apart and Enter leave 1, so the field looks as it does
# when 1 is typed slowly (and not as with 12); nothing is printed.
e2e_click $VEL_ITERS_FIELD
xdotool type --delay 1 123
xdotool key --delay 1 BackSpace BackSpace Return
e2e_wait_frames 10
fast=$(e2e_shot typed_fast)
e2e_click $VEL_ITERS_FIELD
e2e_key 1 Return
slow_one=$(e2e_shot typed_one)
e2e_click $VEL_ITERS_FIELD
e2e_key 1 2 Return
slow_twelve=$(e2e_shot typed_twelve)
[ "$(e2e_diff "$slow_one" "$slow_twelve" "$VEL_ITERS_ROW")" -gt 0 ] || fail "the field looks the same with 1 and 12"
[ "$(e2e_diff "$fast" "$slow_one" "$VEL_ITERS_ROW")" -eq 0 ] || fail "fast typing did not leave 1 in the field"
[ ! -s "$E2E_DIR/stderr.txt" ] || fail "typing into the field printed: $(cat "$E2E_DIR/stderr.txt")"

# Esc while the scene list is open closes the list, and the program goes on.
xdotool mousemove --window "$WIN" $SCENE_LIST
e2e_wait_frames 3
list_closed=$(e2e_shot list_closed)
e2e_click $SCENE_LIST
list_open=$(e2e_shot list_open)
[ "$(e2e_diff "$list_closed" "$list_open" "$PANEL_REGION")" -gt 500 ] || fail "a click on the list did not open it"
e2e_key Escape
e2e_wait_frames 5
kill -0 "$APP_PID" 2>/dev/null || fail "Esc with the scene list open quit the program"
list_escaped=$(e2e_shot list_escaped)
[ "$(e2e_diff "$list_closed" "$list_escaped" "$PANEL_REGION")" -eq 0 ] || fail "Esc did not close the scene list"

# A left drag carries a body: grab the ball at (-10, y) and hold it up high.
e2e_select_from_here()
{
    # Restart the program on the wanted scene.
    e2e_stop
    e2e_start
    e2e_select "$1"
}
e2e_select_from_here "Pyramid"
e2e_wait_still drag_before 20 5 "$VIEW_REGION" 600 "the pyramid does not settle"
before="$E2E_DIR/drag_before_2.png"
read -r gx gy <<<"$(e2e_world_to_window 3.6875 19.5)"   # the top box of the settled pyramid
read -r tx ty <<<"$(e2e_world_to_window -14 38)"
target_region="40x40+$((tx - 20))+$((ty - 20))"
e2e_drag -k "$gx" "$gy" "$tx" "$ty"
e2e_wait_frames 20
held=$(e2e_shot drag_held)
xdotool mouseup 1
moved=$(e2e_diff "$before" "$held" "$target_region")
[ "$moved" -gt 30 ] || fail "dragging did not bring the box to the cursor ($moved pixels)"

e2e_stop
