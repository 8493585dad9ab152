#!/usr/bin/env bash
# The tour: "scenelab --tour" runs the scenes one after another in list
# order, a few seconds each; a key stops it on the scene it shows. The
# "Run all scenes" button under Tools starts it again from the first row, and
# a click stops it.
source "$(dirname "$0")/lib.sh"

TITLE_REGION="300x20+0+0"
TOOLS_HEADER="540 433"
RUN_ALL_BUTTON="540 434" # once Tools is open and scrolled into view
SCENE_FRAMES=180         # how long the tour shows a scene
STOPPED_FRAMES=250       # longer than that

# Waits until the title is the one in a reference screenshot; fails after
# the given number of frames.
wait_for_title()
{
    local reference=$1 frames=$2 name=$3
    e2e_wait_for "$name" "$frames" -eq 0 "the tour did not reach the scene of $(basename "$reference")" \
        e2e_diff "$reference" "$TITLE_REGION"
}

# Checks that the title stays the reference's while the tour would have moved on.
stays_on()
{
    local reference=$1 name=$2 shot
    e2e_wait_frames $STOPPED_FRAMES
    shot=$(e2e_shot "$name")
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
    [ "$(e2e_diff "$reference" "$shot" "$TITLE_REGION")" -eq 0 ] || fail "the tour went on after it was stopped"
}

# The titles of the first three rows, reached with ']'.
e2e_start
row0=$(e2e_shot row0)
e2e_key bracketright
e2e_wait_frames 10
row1=$(e2e_shot row1)
e2e_key bracketright
e2e_wait_frames 10
row2=$(e2e_shot row2)
[ "$(e2e_diff "$row0" "$row1" "$TITLE_REGION")" -gt 20 ] && [ "$(e2e_diff "$row1" "$row2" "$TITLE_REGION")" -gt 20 ] ||
    fail "the first rows' titles look alike"
e2e_stop

# From the command line, which the windowing toolkit never sees.
e2e_start --tour
first=$(e2e_shot tour_start)
[ "$(e2e_diff "$row0" "$first" "$TITLE_REGION")" -eq 0 ] || fail "the tour does not start on the first row"
wait_for_title "$row1" $((SCENE_FRAMES + 60)) tour_row1
wait_for_title "$row2" $((SCENE_FRAMES + 60)) tour_row2
e2e_key w
stays_on "$row2" stopped_by_key

# The button, from the third row: back to the first row, then on; a click on
# the view stops it.
e2e_click $TOOLS_HEADER
e2e_wait_frames 5
e2e_click $RUN_ALL_BUTTON
wait_for_title "$row0" 60 button_row0
wait_for_title "$row1" $((SCENE_FRAMES + 60)) button_row1
e2e_click 220 300
stays_on "$row1" stopped_by_click
[ ! -s "$E2E_DIR/stderr.txt" ] && [ ! -s "$E2E_DIR/stdout.txt" ] || fail "the program printed something"
e2e_stop
