#!/usr/bin/env bash
# Ctrl + grows the panel, its font and its widgets a quarter step at a
# time (the view gives it room, and the view's own text keeps its font);
# Ctrl - takes it back, to exactly the window it was.
source "$(dirname "$0")/lib.sh"

PANEL_BG="rgb(15,15,15)"
TEXT="rgb(255,255,255)"
VIEW_TEXT_REGION="120x34+0+0" # the view's title and pause lines

# Left edge of the panel: its border, one column left of the first pixel of
# its background in the bottom row.
panel_left()
{
    convert "$1" -crop "${WINDOW_W}x1+0+$((WINDOW_H - 3))" +repage -fuzz 2% -fill black +opaque "$PANEL_BG" \
        -fill white -opaque "$PANEL_BG" txt:- | awk -F'[,:]' '/#FFFFFF/ { print $1 - 1; exit }'
}

e2e_start
e2e_key p
e2e_wait_frames 5
one=$(e2e_shot scale_1)
[ "$(panel_left "$one")" = "$VIEW_W" ] || fail "at 1x the panel starts at x $(panel_left "$one")"
text_one=$(e2e_count_colour "$one" "${PANEL_W}x${WINDOW_H}+${VIEW_W}+0" "$TEXT" 2)

e2e_key ctrl+plus
e2e_wait_frames 5
bigger=$(e2e_shot scale_1.25)
[ "$(panel_left "$bigger")" = "$((WINDOW_W - 250))" ] || fail "at 1.25x the panel starts at x $(panel_left "$bigger")"

e2e_key ctrl+plus ctrl+plus ctrl+plus
e2e_wait_frames 5
two=$(e2e_shot scale_2)
[ "$(panel_left "$two")" = "$((WINDOW_W - 400))" ] || fail "at 2x the panel starts at x $(panel_left "$two")"
text_two=$(e2e_count_colour "$two" "400x${WINDOW_H}+$((WINDOW_W - 400))+0" "$TEXT" 2)
# Twice the size: each letter has four times the pixels, and fewer lines fit.
[ "$text_two" -gt $((text_one * 3 / 2)) ] || fail "the panel's text did not grow ($text_one, then $text_two pixels)"
# The view's text keeps its font. (Its lines start at x 5 of the window
# scaled into the narrower view, a pixel or two further left: compared
# without the margins.)
convert "$one" -crop "$VIEW_TEXT_REGION" +repage -trim +repage "$E2E_DIR/view_text_1.png"
convert "$two" -crop "$VIEW_TEXT_REGION" +repage -trim +repage "$E2E_DIR/view_text_2.png"
[ "$(e2e_diff "$E2E_DIR/view_text_1.png" "$E2E_DIR/view_text_2.png")" -eq 0 ] ||
    fail "the view's text changed with the panel's scale"

e2e_key ctrl+minus ctrl+minus ctrl+minus ctrl+minus
e2e_wait_frames 5
back=$(e2e_shot scale_back)
[ "$(e2e_diff "$one" "$back")" -eq 0 ] || fail "after Ctrl - the window is not as it was at 1x"
[ ! -s "$E2E_DIR/stderr.txt" ] && [ ! -s "$E2E_DIR/stdout.txt" ] || fail "the program printed something"
e2e_stop
