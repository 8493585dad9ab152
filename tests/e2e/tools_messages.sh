#!/usr/bin/env bash
# The tools' messages ("Saved ...") show in a box of their own under the
# Tools header, which is as tall with a message as without: no control of
# the panel moves when one appears, and a click where the Open field was
# still lands in the field (the name typed next opens a document instead of
# reaching the scene as keys).
source "$(dirname "$0")/lib.sh"

# A taller window, so that every tool shows without scrolling the panel.
WINDOW_H=720
TOOLS_HEADER="540 433"
SCREENSHOT_BUTTON="540 567"
SAVE_WORLD_BUTTON="540 633"
OPEN_FIELD="540 650"
AWAY="100 100" # over the view: no control is highlighted
MESSAGE_REGION="${PANEL_W}x40+${VIEW_W}+443"
# Every control but the message box and the frame plots, which move anyway.
ABOVE_REGION="${PANEL_W}x442+${VIEW_W}+0"
BELOW_REGION="${PANEL_W}x$((WINDOW_H - 558))+${VIEW_W}+558"
TITLE_REGION="300x20+0+0"

folder="$E2E_DIR/working folder"
mkdir -p "$folder"
cd "$folder"

# Waits up to 10 s for a file matching the pattern in the working folder.
wait_for_file()
{
    local pattern=$1 _
    for _ in $(seq 1 100); do
        compgen -G "$pattern" >/dev/null && return 0
        sleep 0.1
    done
    fail "no file $pattern appeared ($(ls))"
}

# A shot with the pointer away from the panel, once its highlight is gone.
shot_away()
{
    xdotool mousemove --window "$WIN" $AWAY
    e2e_wait_frames 5
    e2e_shot "$1"
}

# Checks that the controls in the shot stand exactly as before any message,
# and that the message box shows something new.
controls_kept()
{
    local shot=$1 previous=$2 what=$3
    [ "$(e2e_diff "$before" "$shot" "$ABOVE_REGION")" -eq 0 ] || fail "the controls above Tools moved after $what"
    [ "$(e2e_diff "$before" "$shot" "$BELOW_REGION")" -eq 0 ] || fail "the Tools controls moved after $what"
    [ "$(e2e_diff "$previous" "$shot" "$MESSAGE_REGION")" -gt 50 ] || fail "no message in the box after $what"
}

e2e_start -geometry 640x${WINDOW_H}
e2e_key p
e2e_click $TOOLS_HEADER
before=$(shot_away tools_open)

e2e_click $SCREENSHOT_BUTTON
wait_for_file "*.png"
screenshot=$(shot_away screenshot_message)
controls_kept "$screenshot" "$before" "a screenshot"

e2e_click $SAVE_WORLD_BUTTON
wait_for_file "*.json"
saved=$(shot_away save_world_message)
controls_kept "$saved" "$screenshot" "Save world"

# The field is where it was: the name goes into it, and Enter opens it.
e2e_click $OPEN_FIELD
xdotool type --delay 60 "missing.json"
e2e_key Return
e2e_wait_frames 10
document=$(shot_away document)
[ "$(e2e_diff "$before" "$document" "$TITLE_REGION")" -gt 20 ] ||
    fail "the name typed after a click on the Open field did not open a document"
[ ! -s "$E2E_DIR/stderr.txt" ] && [ ! -s "$E2E_DIR/stdout.txt" ] || fail "the program printed something"
e2e_stop
