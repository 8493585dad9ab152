#!/usr/bin/env bash
# The frame plot under Tools: two live plots (step and frame time) with
# their current and maximum values, drawn once Tools is opened.
source "$(dirname "$0")/lib.sh"

TOOLS_HEADER="540 433"
PLOTS_REGION="180x76+$((VIEW_W + 6))+333" # once Tools is open and scrolled into view
PLOT_LINE="rgb(135,138,142)" # the lines, smoothed over the plot background
TEXT="rgb(255,255,255)"

# Pixels of a region within fuzz % of a colour. (e2e_count_colour also counts
# the white pixels of any colour, and the panel's text is white.)
count_only()
{
    local file=$1 region=$2 colour=$3 fuzz=$4
    e2e_check_region "$region" "$(e2e_image_size "$file")"
    convert "$file" -crop "$region" +repage -fill black -opaque white -fuzz "$fuzz%" -fill white -opaque "$colour" \
        -fill black +opaque white -format '%[fx:int(mean*w*h+0.5)]' info:
}

e2e_start
closed=$(e2e_shot closed)
[ "$(count_only "$closed" "$PLOTS_REGION" "$PLOT_LINE" 10)" -lt 20 ] ||
    fail "plot lines in the panel before Tools is opened"
e2e_click $TOOLS_HEADER
e2e_wait_frames 10
open1=$(e2e_shot open1)
lines=$(count_only "$open1" "$PLOTS_REGION" "$PLOT_LINE" 10)
[ "$lines" -gt 250 ] || fail "no plot lines under Tools ($lines pixels)"
text=$(e2e_count_colour "$open1" "$PLOTS_REGION" "$TEXT" 3)
[ "$text" -gt 150 ] || fail "no values over the plots ($text pixels)"
e2e_wait_frames 30
open2=$(e2e_shot open2)
[ "$(e2e_diff "$open1" "$open2" "$PLOTS_REGION")" -gt 20 ] || fail "the plots do not move"
e2e_stop
