#!/usr/bin/env bash
# "Hovercar suspension": the car hovers over the terrain on its white ray;
# w lifts it out of range (the distance line says so), it comes back down to
# hover again, and d pushes it to the right.
source "$(dirname "$0")/lib.sh"

TEXT_COLOUR="rgb(230,153,153)"
VIEW_REGION="${VIEW_W}x$((WINDOW_H - 50))+0+50"   # below the text lines
# Where "(out of range)" runs on past any number on the distance line
# (baseline 45, 8 pixels a character).
OUT_OF_RANGE_TEXT="56x13+240+35"

# Bounding box "x y w h" of the white pixels (the suspension ray) in the view.
ray_box()
{
    convert "$1" -crop "$VIEW_REGION" +repage -fuzz 8% -fill black +opaque white -trim \
        -format '%X %Y %w %h' info: | tr -d '+'
}

# Window column of the ray's left edge.
ray_x()
{
    local x
    read -r x _ <<<"$(ray_box "$1")"
    echo "$x"
}

# Rows the ray's top lies above row Y.
ray_top_from()
{
    local y
    read -r _ y _ _ <<<"$(ray_box "$1")"
    echo $(($2 - y))
}

out_of_range_pixels() { e2e_count_colour "$1" "$OUT_OF_RANGE_TEXT" "$TEXT_COLOUR" 10; }

e2e_start
e2e_select "Hovercar suspension"
e2e_wait_frames 200   # the car settles into its hover
hover=$(e2e_shot hover)
read -r _ y0 w0 h0 <<<"$(ray_box "$hover")"
if [ "$h0" -lt 30 ] || [ "$w0" -gt 4 ]; then
    fail "no vertical white ray under the car (box ${w0}x${h0})"
fi
tail=$(e2e_count_colour "$hover" "$OUT_OF_RANGE_TEXT" "$TEXT_COLOUR" 10)
[ "$tail" -eq 0 ] || fail "hovering, yet the distance line reads out of range"

# w flies the car up, out of the ray's reach.
e2e_keydown w
e2e_wait_for high 300 -gt 30 "holding w did not lift the car (rows above ray top $y0)" ray_top_from "$y0"
e2e_keyup w
tail=$(out_of_range_pixels "$E2E_DIR/high.png")
[ "$tail" -gt 10 ] || fail "high above the ground the distance line does not read out of range"

# Released, it falls back and hovers where it was.
e2e_wait_frames 360   # down, and the suspension's bounces die away
back=$(e2e_shot back)
read -r x2 y2 _ _ <<<"$(ray_box "$back")"
if [ "$y2" -gt $((y0 + 15)) ] || [ "$y2" -lt $((y0 - 15)) ]; then
    fail "the car did not come back to its hover (ray top $y0 -> $y2)"
fi
tail=$(e2e_count_colour "$back" "$OUT_OF_RANGE_TEXT" "$TEXT_COLOUR" 10)
[ "$tail" -eq 0 ] || fail "back in its hover, the distance line still reads out of range"

# d pushes it right.
e2e_keydown d
e2e_wait_for right 300 -gt $((x2 + 20)) "holding d did not move the car right (ray x from $x2)" ray_x
e2e_keyup d

e2e_stop
