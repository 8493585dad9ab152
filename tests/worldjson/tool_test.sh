#!/usr/bin/env bash
# Drives the worldjson tool as a user would: exit statuses, summaries,
# conversions both ways, stepping, and the program's scenes without a window.
#   tool_test.sh TOOL CORPUS_FOLDER
set -uo pipefail
tool=$1
corpus=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

expect() { # description, expected status, command...
  local description=$1 expected=$2
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  local status=$?
  if [ "$status" -eq "$expected" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $description: status $status, expected $expected"
    cat "$work/out" "$work/err"
  fi
}

contains() { # description, file, text
  if grep -qF -- "$3" "$2"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $1: '$3' not in output:"
    cat "$2"
  fi
}

expect "help" 0 "$tool" --help
for command in check convert step export-scene run-scene; do contains "help names $command" "$work/out" "  $command "; done
if grep -qx "  scenes" "$work/out"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: help names scenes"; fi
expect "no arguments" 2 "$tool"
contains "usage line" "$work/err" "usage: worldjson check FILE"
expect "unknown command" 2 "$tool" frobnicate
expect "check without file" 2 "$tool" check
expect "convert without form" 2 "$tool" convert "$corpus/joints_a.json" "$work/x.json"
expect "step without steps" 2 "$tool" step "$corpus/joints_a.json" "$work/x.json"
expect "step with bad steps" 2 "$tool" step "$corpus/joints_a.json" --steps ten "$work/x.json"
expect "step with bad hz" 2 "$tool" step "$corpus/joints_a.json" --steps 10 --hz 0 "$work/x.json"

expect "check a whole document" 0 "$tool" check "$corpus/every_kind_numeric.json"
contains "gravity" "$work/out" "gravity   (0.5, -9.75)"
contains "bodies by type" "$work/out" "bodies    10 (dynamic 8, kinematic 1, static 1)"
contains "fixtures by shape" "$work/out" "fixtures  14 (chain 2, circle 4, edge 2, polygon 6)"
contains "joints by kind" "$work/out" "gear 1, mouse 1, prismatic 1, pulley 1, revolute 1, rope 1, weld 1, wheel 1)"
contains "names" "$work/out" "bodies: box, ground, wheel (2)"
contains "read whole" "$work/out" "read whole"

cat >"$work/skips.json" <<'DOC'
{"body": [{"type": 0}, {"type": 9}], "joint": [{"type": "weld", "bodyA": 0, "bodyB": 5}]}
DOC
expect "check a document with skipped objects" 1 "$tool" check "$work/skips.json"
contains "skip count" "$work/out" "skipped   2 objects:"
contains "printed skip" "$work/out" 'Skipped body 1: "type" is 9; it must be 0 to 2'
contains "out-of-range body listed" "$work/out" "Skipped joint 0: \"bodyB\" (5) is not the index of a body"
expect "check a missing file" 1 "$tool" check "$work/none.json"
contains "missing file" "$work/out" "Could not open file $work/none.json for reading"
echo '{ "body": [ }' >"$work/broken.json"
expect "check broken JSON" 1 "$tool" check "$work/broken.json"
contains "parse failure" "$work/out" "Failed to parse $work/broken.json"

expect "convert to hex" 0 "$tool" convert --hex "$corpus/every_kind_numeric.json" "$work/hex.json"
contains "hex floats" "$work/hex.json" '"y" : "C11C0000"'
expect "convert back to numbers" 0 "$tool" convert --numeric "$work/hex.json" "$work/numeric.json"
contains "numeric floats" "$work/numeric.json" '"y" : -9.75'
expect "convert again to hex" 0 "$tool" convert --hex "$work/numeric.json" "$work/hex2.json"
expect "convert again to numbers" 0 "$tool" convert --numeric "$work/hex2.json" "$work/numeric2.json"
# Each read reverses Box2D's lists, so two conversions give back the order.
expect "two conversions are stable" 0 cmp "$work/hex.json" "$work/hex2.json"
expect "convert refuses a partial document" 1 "$tool" convert --hex "$work/skips.json" "$work/partial.json"
expect "no partial output" 1 test -e "$work/partial.json"
expect "convert into a missing folder" 1 "$tool" convert --hex "$corpus/joints_a.json" "$work/no/such.json"
contains "write failure" "$work/out" "Could not open file $work/no/such.json for writing"

cat >"$work/drop.json" <<'DOC'
{"gravity": {"x": 0, "y": -10}, "autoClearForces": true, "body": [
 {"type": 2, "awake": true, "name": "ball", "position": {"x": 0, "y": 10},
  "fixture": [{"density": 1, "circle": {"radius": 0.5}}]}]}
DOC
expect "step" 0 "$tool" step "$work/drop.json" --steps 60 --hz 60 "$work/dropped.json"
expect "stepped document reads" 0 "$tool" check "$work/dropped.json"
contains "name kept" "$work/out" "bodies: ball"
# One second of free fall from rest: y = 10 - 5 = 5, give or take the integrator.
y=$(grep -A3 '"position"' "$work/dropped.json" | sed -n 's/.*"y" : \([-0-9.e]*\).*/\1/p')
if awk -v y="$y" 'BEGIN { exit !(y > 4.7 && y < 5.2) }'; then passed=$((passed + 1)); else
  failed=$((failed + 1)); echo "FAIL: ball fell to y = $y"; fi
expect "step in hex" 0 "$tool" step "$work/drop.json" --steps 1 --hex "$work/dropped_hex.json"
contains "hex output" "$work/dropped_hex.json" '"y" : "C1200000"'

# Only regular files are read, and what is wrong is said in one line.
expect "check a folder" 1 "$tool" check "$work"
contains "folder refused" "$work/out" "Could not open file $work for reading: it is a folder, not a regular file"
expect "check a device that never ends" 1 timeout 20 "$tool" check /dev/zero
contains "device refused" "$work/out" "Could not open file /dev/zero for reading: it is a device, not a regular file"
expect "convert into a folder" 1 "$tool" convert --hex "$corpus/joints_a.json" "$work"
contains "folder not replaced" "$work/out" "Could not open file $work for writing: it is a folder, not a regular file"

# A mass too small to invert used to read whole, turn the world to NaN when
# stepped, and convert into a document that check refused.
echo '{"body":[{"type":2,"fixture":[{"density":1,"circle":{"radius":"1F000000"}}]}]}' >"$work/tiny.json"
expect "check a fixture of a mass too small to invert" 1 "$tool" check "$work/tiny.json"
contains "tiny mass refused" "$work/out" "Skipped fixture 0 of body 0: its mass would give body 0 a mass of"
expect "convert refuses it" 1 "$tool" convert --numeric "$work/tiny.json" "$work/tiny_out.json"
expect "nothing converted" 1 test -e "$work/tiny_out.json"

# Whatever stepping makes of a readable world reads back: these bodies start
# near what was once the limit of positions and move past it.
cat >"$work/far.json" <<'DOC'
{"gravity": {"x": 0, "y": -10}, "autoClearForces": true, "body": [
 {"type": 2, "awake": true, "position": {"x": 999999, "y": -999999}, "linearVelocity": {"x": 100, "y": -100},
  "angularVelocity": 20, "fixture": [{"density": 1, "circle": {"radius": 0.5, "center": {"x": 3, "y": 0}}}]},
 {"type": 2, "awake": true, "position": {"x": -999999, "y": 999999}, "linearVelocity": {"x": -100, "y": 100},
  "fixture": [{"density": 1, "circle": {"radius": 0.5}}]}]}
DOC
for form in --numeric --hex; do
  expect "step past the old limit ($form)" 0 "$tool" step "$work/far.json" --steps 60 $form "$work/far_out.json"
  expect "stepped far document reads back ($form)" 0 "$tool" check "$work/far_out.json"
  contains "read whole ($form)" "$work/out" "read whole"
done

# Bodies that collide with nothing gather at one point: before Box2D's broad
# phase is asked to pair more fixtures than it can, step stops.
awk 'BEGIN {
  n = 4200; printf "{\"autoClearForces\": true, \"body\": [";
  for (i = 0; i < n; ++i) {
    a = 2 * 3.14159265 * i / n; x = 100 * cos(a); y = 100 * sin(a);
    printf "%s{\"type\": 2, \"awake\": true, \"allowSleep\": false, \"position\": {\"x\": %.6f, \"y\": %.6f}, ", (i ? "," : ""), x, y;
    printf "\"linearVelocity\": {\"x\": %.6f, \"y\": %.6f}, ", -x, -y;
    printf "\"fixture\": [{\"density\": 1, \"filter-maskBits\": 0, \"circle\": {\"radius\": 0.5}}]}\n";
  }
  print "]}" }' >"$work/gather.json"
expect "gathering world reads" 0 "$tool" check "$work/gather.json"
expect "step stops before the broad phase overflows" 1 "$tool" step "$work/gather.json" --steps 90 "$work/gathered.json"
contains "crowd refused" "$work/out" "fixtures overlap in more than 8388608 pairs, more than Box2D can pair in one step; not stepped further"
expect "nothing written for a crowd" 1 test -e "$work/gathered.json"

# The program's scenes, with no display at all.
headless() { env -u DISPLAY "$tool" "$@"; }
expect "list the scenes" 0 headless scenes
if [ "$(wc -l <"$work/out")" -eq 51 ] && [ "$(head -n1 "$work/out")" = "Top-down car" ] &&
  [ "$(tail -n1 "$work/out")" = "Add Pair Stress Test" ]; then passed=$((passed + 1)); else
  failed=$((failed + 1)); echo "FAIL: scene list:"; cat "$work/out"; fi
expect "scenes takes no argument" 2 headless scenes Pyramid

expect "export a scene" 0 headless export-scene "Theo Jansen's Walker" "$work/walker.json"
contains "exported with hex floats" "$work/walker.json" '"y" : "C1200000"'
expect "exported scene reads" 0 "$tool" check "$work/walker.json"
contains "exported scene read whole" "$work/out" "read whole"
contains "the walker's joints" "$work/out" "joints    31 (distance 24, revolute 7)"
expect "export without a file" 2 headless export-scene Pyramid
expect "export into a missing folder" 1 headless export-scene Pyramid "$work/no/such.json"
contains "export write failure" "$work/out" "Could not open file $work/no/such.json for writing"

expect "run a scene" 0 headless run-scene Pyramid 120
contains "run summary" "$work/out" "Pyramid: 120 steps at 60 Hz"
contains "body count" "$work/out" "  bodies    212"
if grep -qE '^  hash      [0-9a-f]{16}$' "$work/out"; then passed=$((passed + 1)); else
  failed=$((failed + 1)); echo "FAIL: no hash line:"; cat "$work/out"; fi
cp "$work/out" "$work/pyramid_120"
expect "run it again" 0 headless run-scene Pyramid 120 60
cp "$work/out" "$work/pyramid_again"
expect "same state in another process" 0 cmp "$work/pyramid_again" "$work/pyramid_120"
hash_of() { grep '^  hash' "$work/$1"; }
expect "run at 30 Hz" 0 headless run-scene Pyramid 120 30
cp "$work/out" "$work/pyramid_30hz"
expect "run no step" 0 headless run-scene Pyramid 0
cp "$work/out" "$work/pyramid_0"
if [ "$(hash_of pyramid_30hz)" != "$(hash_of pyramid_120)" ] && [ "$(hash_of pyramid_0)" != "$(hash_of pyramid_120)" ]; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: the hash did not follow the steps or the Hertz"; fi

for title in pyramid "Pyramid " Nothing ""; do
  expect "run unknown scene '$title'" 1 headless run-scene "$title" 10
  contains "one line for '$title'" "$work/out" "No scene is titled \"$title\"; worldjson scenes lists them"
  if [ "$(wc -l <"$work/out")" -eq 1 ]; then passed=$((passed + 1)); else
    failed=$((failed + 1)); echo "FAIL: more than one line for '$title'"; cat "$work/out"; fi
done
expect "export unknown scene" 1 headless export-scene Nothing "$work/nothing.json"
expect "nothing exported" 1 test -e "$work/nothing.json"
expect "run without steps" 2 headless run-scene Pyramid
expect "run with bad steps" 2 headless run-scene Pyramid ten
expect "run with a part step" 2 headless run-scene Pyramid 1.5
expect "run with bad hz" 2 headless run-scene Pyramid 10 0
expect "run with too many arguments" 2 headless run-scene Pyramid 10 60 60

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
