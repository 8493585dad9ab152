#!/usr/bin/env bash
# The frame plot under Tools: two live plots (step and frame time) with
# their current and maximum values, drawn once Tools is opened.
source "$(dirname "$0")/lib.sh"

TOOLS_HEADER="540 433"
PLOTS_REGION="180x76+$((VIEW_W + 6))+333" # once Tools is open and scrolled into view
# Each plot's frame, all its rows (a line of values near the plot's minimum
# runs along the bottom one), the columns its line runs through.
STEP_PLOT="165x36+$((VIEW_W + 10))+332"
FRAME_PLOT="165x36+$((VIEW_W + 10))+370"
PLOT_BACKGROUND="rgb(29,47,73)"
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

# Columns of a plot's frame that the plot's line crosses: columns holding a
# pixel that is neither the frame's background nor the white text over it.
# (The line is smoothed: how many of its pixels come near its own colour
# depends on where it falls between two rows, but it crosses every column.)
line_columns()
{
    local file=$1 region=$2
    e2e_check_region "$region" "$(e2e_image_size "$file")"
    convert "$file" -crop "$region" +repage -fuzz 8% -fill black -opaque "$PLOT_BACKGROUND" \
        -fuzz 3% -fill black -opaque white -fuzz 0 -fill white +opaque black \
        -scale "${region%%x*}x1!" -fill white +opaque black -format '%[fx:int(mean*w+0.5)]' info:
}

e2e_start
closed=$(e2e_shot closed)
[ "$(count_only "$closed" "$PLOTS_REGION" "$PLOT_LINE" 10)" -lt 20 ] ||
    fail "plot lines in the panel before Tools is opened"
e2e_click $TOOLS_HEADER
# Nine in ten columns: the text over the plot may hide the line in a few.
e2e_wait_for open_step 120 -gt 148 "no step time plot under Tools" line_columns "$STEP_PLOT"
e2e_wait_for open_frame 120 -gt 148 "no frame time plot under Tools" line_columns "$FRAME_PLOT"
open1=$(e2e_shot open1)
text=$(e2e_count_colour "$open1" "$PLOTS_REGION" "$TEXT" 3)
[ "$text" -gt 150 ] || fail "no values over the plots ($text pixels)"
e2e_wait_for open2 120 -gt 20 "the plots do not move" e2e_diff "$open1" "$PLOTS_REGION"
e2e_stop
