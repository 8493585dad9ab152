#!/usr/bin/env bash
# The "Trajectories" scene as a user drives it: the yellow predicted path
# grows with 'a'; paused, 'q' and single steps move the box along the path
# and 'w' brings it back; the computer's ball leaves with 'd' and comes back
# with 'f'; holding 'm' while dragging moves the computer's target.
source "$(dirname "$0")/lib.sh"

# A square region of 2 * half pixels around a world point.
region_around()
{
    local px py
    read -r px py <<<"$(e2e_world_to_window "$1" "$2")"
    echo "$((2 * $3))x$((2 * $3))+$((px - $3))+$((py - $3))"
}

# Bounding box "W H X Y" (window pixels) of the pixels of a colour inside a
# region WxH+X+Y, or "0 0 0 0" when there are none.
colour_box()
{
    local file=$1 region=$2 colour=$3 fuzz=${4:-10} count box ox oy
    count=$(e2e_count_colour "$file" "$region" "$colour" "$fuzz")
    if [ "$count" -eq 0 ]; then
        echo "0 0 0 0"
        return
    fi
    box=$(convert "$file" -crop "$region" +repage -fuzz "$fuzz%" -fill black +opaque "$colour" \
        -fill white -opaque "$colour" -format '%@' info:)
    ox=${region#*+}
    oy=${ox#*+}
    ox=${ox%%+*}
    echo "$box" | awk -F'[x+]' -v ox="$ox" -v oy="$oy" '{ print $1, $2, $3 + ox, $4 + oy }'
}

YELLOW="rgb(255,255,0)"
AWAKE="rgb(230,179,179)"
KINEMATIC="rgb(128,128,230)"
BELOW_TEXT="${VIEW_W}x$((WINDOW_H - 125))+0+125" # the view under the help lines
SINGLE_STEP_X=538 # the panel's "Single Step" button
SINGLE_STEP_Y=382

e2e_start
e2e_select "Trajectories"

# The predicted path leaves from the held box on the launcher's edge (the
# box's fill covers its first dash).
aim=$(e2e_shot aim)
read -r w h x _ <<<"$(colour_box "$aim" "$BELOW_TEXT" "$YELLOW" 5)"
[ "$w" -gt 40 ] || fail "no predicted path (yellow ${w}x${h})"
read -r lx _ <<<"$(e2e_world_to_window -12 5)"
if [ "$x" -gt $((lx + 15)) ] || [ "$x" -lt $((lx - 4)) ]; then
    fail "the path starts at x=$x, not at the launcher ($lx)"
fi
short_end=$((x + w))

# 'a' raises the launch speed: the path reaches further.
mapfile -t twenty_a < <(printf 'a\n%.0s' $(seq 1 20))
e2e_key "${twenty_a[@]}"
e2e_wait_frames 5
faster=$(e2e_shot faster)
read -r w _ x _ <<<"$(colour_box "$faster" "$BELOW_TEXT" "$YELLOW" 5)"
[ $((x + w)) -gt $((short_end + 25)) ] || fail "'a' did not lengthen the path (end $((x + w)) against $short_end)"

# Paused, 'q' fires the box and each "Single Step" click takes one step: after
# ten steps the box sits on the drawn path, ten steps out from the launcher.
e2e_key p
e2e_key q
for _ in $(seq 1 10); do
    e2e_click "$SINGLE_STEP_X" "$SINGLE_STEP_Y"
done
stepped=$(e2e_shot ten_steps)
speed=$(awk 'BEGIN { printf "%.6f", 10 * 1.02 ^ 20 }')
read -r bx by <<<"$(awk -v v="$speed" 'BEGIN { n = 10; printf "%.4f %.4f", -12 + n * v / 60, 5 - (n * n + n) / 2 * 10 / 3600 }')"
on_path=$(e2e_count_colour "$stepped" "$(region_around "$bx" "$by" 6)" "$AWAKE" 10)
at_launcher=$(e2e_count_colour "$stepped" "$(region_around -12 5 6)" "$AWAKE" 10)
[ "$on_path" -gt 10 ] || fail "after 'q' and ten single steps the box is not at ($bx, $by) on the path ($on_path pixels)"
[ "$at_launcher" -lt 3 ] || fail "the box is still on the launcher after 'q' ($at_launcher pixels)"

# 'w' puts it back on the launcher at once, even while paused.
e2e_key w
e2e_wait_frames 3
reset=$(e2e_shot reset)
[ "$(e2e_count_colour "$reset" "$(region_around -12 5 6)" "$AWAKE" 10)" -gt 10 ] || fail "'w' did not bring the box back"
[ "$(e2e_count_colour "$reset" "$(region_around "$bx" "$by" 6)" "$AWAKE" 10)" -lt 3 ] || fail "'w' left the box in flight"
e2e_key p

# 'd' launches the computer's ball from (15, 5); 'f' brings it back.
launch_region=$(region_around 15 5 8)
e2e_key d
e2e_wait_for computer_flying 120 -gt 5 "'d' did not launch the computer's ball (pixels changed at its launch point)" \
    e2e_diff "$reset" "$launch_region"
e2e_key f
e2e_wait_frames 5
back=$(e2e_shot computer_back)
# (It shows awake now: it keeps the velocity it had.)
again=$(e2e_count_colour "$back" "$launch_region" "$AWAKE" 10)
[ "$again" -gt 5 ] || fail "'f' did not bring the ball back ($again ball pixels at its launch point)"

# Holding 'm' while dragging with the left button carries the target along.
old_target=$(region_around 11 21.75 6)
new_target=$(region_around -8 27.75 6)
[ "$(e2e_count_colour "$back" "$old_target" "$KINEMATIC" 10)" -gt 5 ] || fail "no target at (11, 22)"
read -r sx sy <<<"$(e2e_world_to_window -5 15)"
read -r ex ey <<<"$(e2e_world_to_window -8 28)"
e2e_keydown m
e2e_drag "$sx" "$sy" "$ex" "$ey"
e2e_keyup m
e2e_wait_frames 5
moved=$(e2e_shot target_moved)
still=$(e2e_count_colour "$moved" "$old_target" "$KINEMATIC" 10)
arrived=$(e2e_count_colour "$moved" "$new_target" "$KINEMATIC" 10)
[ "$still" -lt 3 ] || fail "the target is still at (11, 22) ($still pixels)"
[ "$arrived" -gt 5 ] || fail "the target did not follow the drag to (-8, 28) ($arrived pixels)"

e2e_stop
