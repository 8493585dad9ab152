#!/usr/bin/env bash
# While a tour runs, a line over the view's bottom left corner says so and
# how to stop it, whether the Tools section is open or closed; it goes when
# the tour stops.
source "$(dirname "$0")/lib.sh"

TOOLS_HEADER="540 433"
RUN_ALL_BUTTON="540 434" # once Tools is open and scrolled into view
NOTICE_REGION="${VIEW_W}x40+0+$((WINDOW_H - 40))"
TEXT="rgb(255,255,255)"

notice_pixels() { e2e_count_colour "$1" "$NOTICE_REGION" "$TEXT" 2; }

# From the command line, with Tools closed.
e2e_start --tour
shown=$(notice_pixels "$(e2e_shot tour_tools_closed)")
[ "$shown" -gt 100 ] || fail "no tour notice over the view with Tools closed ($shown text pixels)"
e2e_key w
e2e_wait_frames 5
gone=$(notice_pixels "$(e2e_shot stopped_by_key)")
[ "$gone" -lt 5 ] || fail "the tour notice stays after the tour stopped ($gone text pixels)"

# From the button, with Tools open.
e2e_click $TOOLS_HEADER
e2e_wait_frames 5
e2e_click $RUN_ALL_BUTTON
e2e_wait_frames 5
shown=$(notice_pixels "$(e2e_shot tour_tools_open)")
[ "$shown" -gt 100 ] || fail "no tour notice over the view with Tools open ($shown text pixels)"
e2e_click 220 200
e2e_wait_frames 5
gone=$(notice_pixels "$(e2e_shot stopped_by_click)")
[ "$gone" -lt 5 ] || fail "the tour notice stays after a click stopped the tour ($gone text pixels)"
[ ! -s "$E2E_DIR/stderr.txt" ] && [ ! -s "$E2E_DIR/stdout.txt" ] || fail "the program printed something"
e2e_stop
