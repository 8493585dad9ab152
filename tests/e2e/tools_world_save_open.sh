#!/usr/bin/env bash
# Save world under Tools writes the running scene's world as a document in
# the working folder and says where; the program started with that document
# runs it as the row "Document: FILE" and, paused and restarted (which reads
# the file again), shows the very bodies the scene showed when it was saved.
# The document saved from that row holds the same bodies, fixtures and joints.
source "$(dirname "$0")/lib.sh"

# A taller window, so that the world tools show without scrolling the panel.
WINDOW_H=720
TOOLS_HEADER="540 433"
# Joints off: the comparison is of the bodies (a distance joint's markers
# show its length limits, which a document of this format does not hold).
JOINTS_CHECKBOX="459 204"
SAVE_WORLD_BUTTON="540 633"
MESSAGE_REGION="${PANEL_W}x40+${VIEW_W}+443" # the box under the Tools header
# The view below the overlay lines (title, pause, the scene's own hints).
BODIES_REGION="${VIEW_W}x$((WINDOW_H - 70))+0+70"

folder="$E2E_DIR/working folder"
mkdir -p "$folder"
cd "$folder"

# The counts lines of worldjson check, and that it read the file whole.
counts()
{
    local report
    report=$("$WORLDJSON" check "$1") || fail "worldjson check $1 failed: $report"
    grep -q '^  read whole$' <<<"$report" || fail "$1 was not read whole: $report"
    grep -E '^  (bodies|fixtures|joints) ' <<<"$report"
}

# Clicks Save world; prints the name of the one new file.
save_world()
{
    local before after
    before=$(ls)
    e2e_click $SAVE_WORLD_BUTTON
    e2e_wait_frames 5
    after=$(ls)
    comm -13 <(echo "$before") <(echo "$after")
}

e2e_start -geometry 640x${WINDOW_H}
e2e_key p
e2e_select "Web"
e2e_click $JOINTS_CHECKBOX
e2e_click $TOOLS_HEADER
e2e_wait_frames 5
no_message=$(e2e_shot tools_open)
saved=$(save_world)
[ "$(echo "$saved" | wc -l)" -eq 1 ] && [ -f "$saved" ] || fail "Save world wrote '$saved' ($(ls))"
[[ "$saved" =~ ^Web-[0-9]{8}-[0-9]{6}\.json$ ]] || fail "the document is named '$saved'"
scene=$(e2e_shot scene_saved)
message=$(e2e_diff "$no_message" "$scene" "$MESSAGE_REGION")
[ "$message" -gt 50 ] || fail "the panel does not say where the document went"
grep -q '"C1200000"' "$saved" || fail "the floats are not written as hex"
saved_counts=$(counts "$saved")
grep -q '^  joints    [1-9]' <<<"$saved_counts" || fail "the scene's joints are missing: $saved_counts"
e2e_stop

# The document from the command line, paused, then read again by r.
e2e_start -geometry 640x${WINDOW_H} "$saved"
[ ! -s "$E2E_DIR/stdout.txt" ] || fail "opening the document printed: $(cat "$E2E_DIR/stdout.txt")"
e2e_key p
e2e_key r
e2e_click $JOINTS_CHECKBOX
e2e_wait_frames 5
document=$(e2e_shot document_paused)
e2e_check_region "$BODIES_REGION" "$(e2e_image_size "$document")"
drawn=$(convert "$document" -crop "$BODIES_REGION" +repage -colorspace gray -threshold 3% \
    -format '%[fx:int(mean*w*h+0.5)]' info:) # pixels that are not black
[ "$drawn" -gt 500 ] || fail "the document's view shows hardly any bodies ($drawn pixels drawn)"
differ=$(e2e_diff "$scene" "$document" "$BODIES_REGION")
[ "$differ" -eq 0 ] || fail "the document's bodies differ from the scene's ($differ pixels)"

# The comparison sees motion: let the web fall for a while.
e2e_key p
e2e_wait_frames 60
e2e_key p
moved=$(e2e_shot document_moved)
differ=$(e2e_diff "$scene" "$moved" "$BODIES_REGION")
[ "$differ" -gt 200 ] || fail "the bodies did not move, or the comparison cannot see it ($differ pixels)"

# Saved again from the document row, the world has the same objects.
e2e_key r
e2e_click $TOOLS_HEADER
e2e_wait_frames 5
again=$(save_world)
[ "$(echo "$again" | wc -l)" -eq 1 ] && [ -f "$again" ] || fail "Save world from the document wrote '$again'"
[[ "$again" =~ ^Document_Web-[0-9]{8}-[0-9]{6}_json-[0-9]{8}-[0-9]{6}\.json$ ]] || fail "named '$again'"
[ "$(counts "$again")" = "$saved_counts" ] || fail "the counts differ: $(counts "$again") vs $saved_counts"
[ ! -s "$E2E_DIR/stdout.txt" ] || fail "the program printed: $(cat "$E2E_DIR/stdout.txt")"
e2e_stop

# A document with a joint on a body it does not have: under the two notes
# the view shows a third line, the dropped joint's.
printf '%s' '{"body":[{"type":2}],"joint":[{"type":"revolute","bodyA":0,"bodyB":999}]}' >j4.json
e2e_start j4.json
dropped=$(e2e_shot dropped_joint)
text_in_row() { e2e_count_colour "$dropped" "${VIEW_W}x13+0+$1" '#E69999' 10; }
[ "$(text_in_row 35)" -gt 200 ] || fail "the notes do not show for j4.json"
[ "$(text_in_row 50)" -gt 200 ] || fail "the dropped joint's line does not show under the notes"
[ "$(text_in_row 65)" -eq 0 ] || fail "more lines than the notes and the dropped joint show"
e2e_stop
