#!/usr/bin/env bash
# The scene filter: typing "pyr" into the field beside "Tests" shows the
# matching titles under it, Enter runs "Pyramid", and the keys typed there
# never reach the program (no 'p'ause, no 'r'estart).
source "$(dirname "$0")/lib.sh"

FILTER_FIELD="540 12"
TITLE_REGION="300x20+0+0"
VIEW_REGION="${VIEW_W}x$((WINDOW_H - 40))+0+40"
PREVIEW_REGION="150x40+$((VIEW_W + 45))+22" # under the field, over the list and the first fields
AWAKE="rgb(230,179,179)"
ASLEEP="rgb(153,153,153)"

box_pixels()
{
    echo $(($(e2e_count_colour "$1" "$VIEW_REGION" "$AWAKE" 8) + $(e2e_count_colour "$1" "$VIEW_REGION" "$ASLEEP" 8)))
}

# What "Pyramid" looks like, reached with ']'.
e2e_start
e2e_select "Pyramid"
reference=$(e2e_shot pyramid_by_brackets)
[ "$(box_pixels "$reference")" -gt 3000 ] || fail "no pyramid drawn after ']' presses"
e2e_stop

e2e_start
before=$(e2e_shot start)
e2e_click $FILTER_FIELD
xdotool type --delay 60 pyr
e2e_wait_frames 5
typing=$(e2e_shot typing)
[ "$(e2e_diff "$before" "$typing" "$PREVIEW_REGION")" -gt 300 ] || fail "typing shows no matches under the field"
[ "$(e2e_diff "$before" "$typing" "$TITLE_REGION")" -eq 0 ] || fail "the scene changed before Enter"
e2e_key Return
e2e_wait_frames 20
entered=$(e2e_shot entered)
[ "$(e2e_diff "$reference" "$entered" "$TITLE_REGION")" -eq 0 ] || fail "Enter did not run \"Pyramid\""
[ "$(box_pixels "$entered")" -gt 3000 ] || fail "no pyramid drawn after Enter"
paused_text=$(e2e_count_colour "$entered" "150x20+0+20" "rgb(230,153,153)" 10)
[ "$paused_text" -eq 0 ] || fail "a key typed into the filter paused the scene"
[ ! -s "$E2E_DIR/stderr.txt" ] && [ ! -s "$E2E_DIR/stdout.txt" ] || fail "the program printed something"
e2e_stop
