#!/usr/bin/env bash
# Walks the whole scene list with ']' as a user flicking through it would:
# every row draws its own title at the top left and a picture of its own,
# and after the last row the program is still running.
source "$(dirname "$0")/lib.sh"

TITLE_REGION="300x20+0+0"
VIEW_REGION="${VIEW_W}x$((WINDOW_H - 40))+0+40"   # the view below the text lines

rows=$("$WORLDJSON" scenes | wc -l)
[ "$rows" -gt 1 ] || fail "the registry lists $rows scenes"

e2e_start
previous=$(e2e_shot row_0)
for row in $(seq 1 $((rows - 1))); do
    e2e_key bracketright
    e2e_wait_frames 15
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended on row $row"
    shot=$(e2e_shot "row_$row")
    title_pixels=$(e2e_count_colour "$shot" "$TITLE_REGION" "rgb(230,153,153)" 10)
    [ "$title_pixels" -gt 20 ] || fail "row $row draws no title ($title_pixels title pixels)"
    title_changed=$(e2e_diff "$previous" "$shot" "$TITLE_REGION")
    [ "$title_changed" -gt 20 ] || fail "row $row shows the title of row $((row - 1))"
    view_changed=$(e2e_diff "$previous" "$shot" "$VIEW_REGION")
    [ "$view_changed" -gt 200 ] || fail "row $row draws the picture of row $((row - 1)) ($view_changed pixels differ)"
    previous=$shot
done
e2e_stop
echo "walked $rows rows"
