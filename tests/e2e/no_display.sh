#!/usr/bin/env bash
# Without an X display the program says so in one line and exits non-zero.
source "$(dirname "$0")/lib.sh"

status=0
output=$(env -u DISPLAY "$SCENELAB" 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "exit status 0 without a display"
[ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] || fail "expected one line, got: $output"
[[ "$output" == *DISPLAY* ]] || fail "the message does not name the problem: $output"
echo "$output" >"$E2E_DIR/message.txt"
