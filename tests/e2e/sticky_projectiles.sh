#!/usr/bin/env bash
# "Sticky projectiles", with the view moved left to show the launcher and the
# post: the loaded arrow is drawn as a red and white arrow (w switches that
# off and on), q fires it into the post where it sticks, m switches the
# stick-in mode, and the count line follows both.
source "$(dirname "$0")/lib.sh"

RED="rgb(255,0,0)"
LEFT_PRESSES=36   # each Left press moves the view centre 0.5 to the left
E2E_CENTRE_X=$(awk -v n="$LEFT_PRESSES" 'BEGIN { print -0.5 * n }')
SCALE=$(awk -v h="$WINDOW_H" 'BEGIN { print h / 50 }')   # pixels per world unit

# Region of r world units around the world point (x, y).
around()
{
    local px py d
    read -r px py <<<"$(e2e_world_to_window "$1" "$2")"
    d=$(awk -v r="$3" -v s="$SCALE" 'BEGIN { printf "%d", r * s }')
    echo "$((2 * d))x$((2 * d))+$((px - d))+$((py - d))"
}

LOADED_ARROW=$(around -31.5 5 2.5)   # on the launcher at (-35, 5)
POST=$(around 0 5 4.5)               # the static post at (0, 5)
ARROW_COUNT_LINE="300x13+0+95"       # "Number of arrows: %d", baseline 105
MODE_LINE="300x13+0+110"             # "Current stick-in mode: %s", baseline 120

e2e_start
e2e_select "Sticky projectiles"
for _ in $(seq 1 $LEFT_PRESSES); do
    xdotool key Left
done
e2e_wait_frames 10
loaded=$(e2e_shot loaded)
red=$(e2e_count_colour "$loaded" "$LOADED_ARROW" "$RED" 25)
[ "$red" -gt 2 ] || fail "no red arrow graphic on the launcher ($red red pixels)"
[ "$(e2e_count_colour "$loaded" "$POST" "$RED" 25)" -eq 0 ] || fail "red at the post before firing"

# w draws arrows as plain polygons, w again as arrows.
e2e_key w
plain=$(e2e_shot plain)
[ "$(e2e_count_colour "$plain" "$LOADED_ARROW" "$RED" 25)" -eq 0 ] || fail "w did not switch the arrow graphic off"
[ "$(e2e_diff "$loaded" "$plain" "$LOADED_ARROW")" -gt 0 ] || fail "w changed nothing on the launcher"
e2e_key w

# q fires: the arrow flies to the post and sticks there, the count goes to 1.
e2e_key q
e2e_wait_for arrow_at_post 300 -gt 1 "no arrow reached the post" e2e_count_colour "$POST" "$RED" 25
e2e_wait_frames 30
stuck=$(e2e_shot stuck)
red=$(e2e_count_colour "$stuck" "$POST" "$RED" 25)
[ "$red" -gt 1 ] || fail "no arrow stuck in the post ($red red pixels)"
[ "$(e2e_count_colour "$stuck" "$LOADED_ARROW" "$RED" 25)" -gt 2 ] || fail "no new arrow on the launcher"
[ "$(e2e_diff "$loaded" "$stuck" "$ARROW_COUNT_LINE")" -gt 0 ] || fail "the arrow count did not change"
e2e_wait_frames 30
later=$(e2e_shot stuck_later)
[ "$(e2e_diff "$stuck" "$later" "$POST")" -eq 0 ] || fail "the stuck arrow moves"

# m: the mode line changes; in fixture mode the next arrow becomes part of
# what it hits, so the count comes back to 1.
e2e_key m
fixture_mode=$(e2e_shot fixture_mode)
[ "$(e2e_diff "$stuck" "$fixture_mode" "$MODE_LINE")" -gt 0 ] || fail "m did not change the mode line"
e2e_key s s s s s   # a little slower, so it meets the post below the first arrow
e2e_key q
e2e_wait_for second_arrow_at_post 300 -gt 0 "nothing new at the post" e2e_diff "$stuck" "$POST"
e2e_wait_frames 30
embedded=$(e2e_shot embedded)
[ "$(e2e_diff "$stuck" "$embedded" "$ARROW_COUNT_LINE")" -eq 0 ] || fail "the count is not back to 1 after the arrow stuck as a fixture"
[ "$(e2e_diff "$stuck" "$embedded" "$POST")" -gt 0 ] || fail "nothing new at the post"

e2e_stop
