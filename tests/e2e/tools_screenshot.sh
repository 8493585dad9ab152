#!/usr/bin/env bash
# The Screenshot button under Tools writes the view, without the panel, as a
# PNG file in the working folder, named after the scene and the time; the
# panel says where it went. A second press writes a second file.
source "$(dirname "$0")/lib.sh"

TOOLS_HEADER="540 433"
SCREENSHOT_BUTTON="540 417" # once Tools is open and scrolled into view
MESSAGE_REGION="${PANEL_W}x40+${VIEW_W}+291" # the box under the Tools header
TEXT="rgb(255,255,255)"

folder="$E2E_DIR/working folder" # a space, too
mkdir -p "$folder"
cd "$folder"

e2e_start
e2e_select "Pyramid"
e2e_key p
e2e_click $TOOLS_HEADER
e2e_wait_frames 5
before=$(e2e_shot tools_open)
[ -z "$(ls)" ] || fail "files in the working folder before any screenshot: $(ls)"

e2e_click $SCREENSHOT_BUTTON
e2e_wait_frames 5
window=$(e2e_shot after_press)
files=(*.png)
[ ${#files[@]} -eq 1 ] && [ -f "${files[0]}" ] || fail "one press wrote $(ls | wc -l) files: $(ls)"
shot=${files[0]}
[[ "$shot" =~ ^Pyramid-[0-9]{8}-[0-9]{6}\.png$ ]] || fail "the file is named '$shot'"
size=$(e2e_image_size "$shot")
[ "$size" = "${VIEW_W}x${WINDOW_H}" ] || fail "the file is $size, not the view's size"
convert "$window" -crop "${VIEW_W}x${WINDOW_H}+0+0" +repage "$E2E_DIR/view_of_window.png"
differ=$(e2e_diff "$shot" "$E2E_DIR/view_of_window.png")
[ "$differ" -eq 0 ] || fail "the file is not the view as the window shows it ($differ pixels differ)"
message=$(e2e_diff "$before" "$window" "$MESSAGE_REGION")
[ "$message" -gt 100 ] || fail "the panel does not say where the file went"
cp "$shot" "$E2E_DIR/first_file.png"

e2e_click $SCREENSHOT_BUTTON
e2e_wait_frames 5
files=(*.png)
[ ${#files[@]} -eq 2 ] || fail "two presses left $(ls | wc -l) files: $(ls)"
cmp -s "$shot" "$E2E_DIR/first_file.png" || fail "the second press changed the first file"
[ ! -s "$E2E_DIR/stderr.txt" ] && [ ! -s "$E2E_DIR/stdout.txt" ] || fail "the program printed something"
e2e_stop
