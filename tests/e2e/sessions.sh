#!/usr/bin/env bash
# Sessions for real: --record FILE with real keys, drags and bombs, then
# the tool replays it without a display and --replay FILE plays it in the
# window, where Page Up steps back. Bad recordings and a recording over an existing file are refused
# in one line with exit status 1.
source "$(dirname "$0")/lib.sh"

cd "$E2E_DIR"

# A session of Pyramid: a box dragged, a bomb aimed with Shift, one dropped
# with space, a pause and a restart on the way.
e2e_start --record take.json
e2e_select "Pyramid"
read -r bx by <<<"$(e2e_world_to_window 0 1)"
e2e_drag "$bx" "$by" $((bx + 60)) $((by - 40))
xdotool keydown shift
e2e_drag 120 100 90 130
xdotool keyup shift
e2e_key space
e2e_wait_frames 20
e2e_key p
e2e_wait_frames 10
e2e_key p
e2e_key r
e2e_wait_frames 30
e2e_stop
[ ! -s "$E2E_DIR/stderr.txt" ] && [ ! -s "$E2E_DIR/stdout.txt" ] ||
    fail "recording printed: $(cat "$E2E_DIR/stderr.txt" "$E2E_DIR/stdout.txt")"
[ -s take.json ] || fail "no recording was written"

# The tool plays every frame as it was recorded, with no display.
status=0
env -u DISPLAY "$WORLDJSON" replay take.json >replay.txt 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "worldjson replay: status $status: $(cat replay.txt)"
frames=$(awk '$1 == "frames" { print $2 }' replay.txt)
[ -n "$frames" ] && [ "$frames" -gt 100 ] || fail "worldjson replay played $frames frames: $(cat replay.txt)"
grep -q "^  hash      [0-9a-f]\{16\}$" replay.txt || fail "no hash: $(cat replay.txt)"

# Played in the window: the pyramid moves as it did; Page Up pauses on a
# past frame.
# The frames before the switch to Pyramid come first.
before_pyramid=$(awk '/"hash"/ { n++ } /\[ "scene", "Pyramid" \]/ { print n; exit }' take.json)
[ -n "$before_pyramid" ] || fail "the recording does not switch to Pyramid"
e2e_start --replay take.json
world=$(e2e_world_region -20 -1 20 30)
e2e_wait_frames $((before_pyramid + 30))
moving=$(e2e_change_over replaying 10 "$world")
[ "$moving" -gt 50 ] || fail "the replay does not move ($moving pixels changed)"
xdotool key Prior
e2e_wait_frames 20
still=$(e2e_change_over stepped_back 10 "$world")
[ "$still" -eq 0 ] || fail "after Page Up the view still changes ($still pixels)"
xdotool key Next
e2e_wait_frames 5
e2e_stop
[ ! -s "$E2E_DIR/stderr.txt" ] || fail "replaying printed: $(cat "$E2E_DIR/stderr.txt")"

# Refusals: one line, exit status 1, no window, and no file written over;
# options without their file, with exit status 2.
refused() { e2e_refused 1 "$@"; }

before=$(sha1sum <take.json)
refused "take.json: exists; a recording never replaces a file" --record take.json
[ "$(sha1sum <take.json)" = "$before" ] || fail "the recording was written over"
head -c 2000 take.json >cut.json
refused "cut.json: cut short: the text ends before the recording does" --replay cut.json
sed 's/"build" : "/"build" : "another /' take.json >other.json
refused "other.json: recorded by another build (another " --replay other.json
sed 's/\[ "scene", "Pyramid" \]/[ "scene", "Pyramid 2" ]/' take.json >scene.json
refused "names a scene this program does not have: \"Pyramid 2\"" --replay scene.json
refused "missing.json: cannot be read: No such file or directory" --replay missing.json
e2e_refused 2 "--replay needs the FILE of a recording" --replay
e2e_refused 2 "--record and --replay do not go together" --record new.json --replay take.json
echo '{}' >document.json
e2e_refused 2 "a world document is not recorded" --record new.json document.json
e2e_refused 2 "a replay plays the scenes of its recording" --replay take.json document.json
[ ! -e new.json ] || fail "a refused recording left a file"
