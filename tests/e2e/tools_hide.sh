#!/usr/bin/env bash
# Tab hides the panel and the view widens to the whole window: the picture
# moves to the window's centre at the same scale and the floor runs on to the
# right edge; a second Tab brings back the window exactly as it was.
source "$(dirname "$0")/lib.sh"

STATIC="rgb(128,230,128)" # outline of the static floor
BUTTON="rgb(41,74,122)"
SHIFT=$(((WINDOW_W - VIEW_W) / 2)) # the view's centre moves by half the panel
BELOW_TEXT_H=$((WINDOW_H - 40))
PANEL_REGION="${PANEL_W}x${WINDOW_H}+${VIEW_W}+0"
read -r _ floor_y <<<"$(e2e_world_to_window 0 0)"
FLOOR_UNDER_PANEL="${PANEL_W}x7+${VIEW_W}+$((floor_y - 3))"

e2e_start
e2e_select "Pyramid"
e2e_key p # a still picture
e2e_wait_frames 5
shown=$(e2e_shot shown)
[ "$(e2e_count_colour "$shown" "$PANEL_REGION" "$BUTTON" 8)" -gt 1000 ] || fail "no panel before Tab"

e2e_key Tab
e2e_wait_frames 5
hidden=$(e2e_shot hidden)
[ "$(e2e_count_colour "$hidden" "$PANEL_REGION" "$BUTTON" 8)" -lt 20 ] || fail "the panel is still drawn after Tab"
floor=$(e2e_count_colour "$hidden" "$FLOOR_UNDER_PANEL" "$STATIC" 8)
[ "$floor" -gt 150 ] || fail "the floor does not run on where the panel was ($floor pixels)"
# The same picture, moved right by half the panel's width: the scale stays.
moved=$(compare -metric AE "$shown[${VIEW_W}x${BELOW_TEXT_H}+0+40]" \
    "$hidden[${VIEW_W}x${BELOW_TEXT_H}+${SHIFT}+40]" null: 2>&1) || true
[[ "$moved" =~ ^[0-9.e+]+$ ]] || fail "cannot compare the moved view: $moved"
[ "$(awk -v n="$moved" 'BEGIN { print int(n) }')" -lt 100 ] ||
    fail "the view is not the old one moved by $SHIFT pixels ($moved pixels differ)"
unmoved=$(e2e_diff "$shown" "$hidden" "${VIEW_W}x${BELOW_TEXT_H}+0+40")
[ "$unmoved" -gt 2000 ] || fail "the picture did not move to the new centre ($unmoved pixels differ)"

e2e_key Tab
e2e_wait_frames 5
again=$(e2e_shot shown_again)
[ "$(e2e_diff "$shown" "$again")" -eq 0 ] || fail "after a second Tab the window is not as it was"
[ ! -s "$E2E_DIR/stderr.txt" ] && [ ! -s "$E2E_DIR/stdout.txt" ] || fail "the program printed something"
e2e_stop
