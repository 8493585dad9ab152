#!/usr/bin/env bash
# The waiting helpers themselves: e2e_wait_frames counts the frames the
# program really draws (paused or not, none while it is stopped, never
# faster than its 16 ms timer), and each poll fails when what it waits for
# does not come.
source "$(dirname "$0")/lib.sh"

# Runs a helper in a subshell, which must fail.
cannot()
{
    local what=$1
    shift
    if ("$@") >/dev/null 2>&1; then
        fail "$what: the helper did not fail"
    fi
}

frames_since() { e2e_read_frames; echo $((E2E_FRAME - $2)); }

e2e_start
e2e_select "Convex Hull"
e2e_key p

# Paused, the program still draws its frames, at most one per 16 ms.
e2e_read_frames
before=$E2E_FRAME
started=$(date +%s%N)
e2e_wait_frames 60
took=$((($(date +%s%N) - started) / 1000000))
e2e_read_frames
[ $((E2E_FRAME - before)) -ge 60 ] || fail "e2e_wait_frames 60 came back after $((E2E_FRAME - before)) frames"
[ "$took" -ge 900 ] || fail "60 frames counted in $took ms: more than the program draws"

# A program that is stopped draws nothing, and a wait for its frames fails.
kill -STOP "$APP_PID"
e2e_read_frames
before=$E2E_FRAME
sleep 0.5
[ "$(frames_since _ "$before")" -le 1 ] || fail "frames counted while the program was stopped"
E2E_FRAME_GRACE=1 cannot "a wait for frames of a stopped program" e2e_wait_frames 5
kill -CONT "$APP_PID"
e2e_wait_frames 5

# A poll fails when its number never passes, or, holding, stops passing.
e2e_read_frames
cannot "a wait for what never comes" e2e_wait_for never 20 -lt 0 "never" frames_since "$E2E_FRAME"
e2e_read_frames
cannot "a hold that breaks" e2e_holds_for breaks 60 -lt 10 "breaks" frames_since "$E2E_FRAME"
e2e_read_frames
e2e_holds_for holds 10 -lt 1000 "a hold of what holds failed" frames_since "$E2E_FRAME"
e2e_wait_for comes 60 -ge 5 "a wait for what comes failed" frames_since "$E2E_FRAME"

# Paused, the hull stands still; in auto mode it is drawn anew every frame,
# and a wait for it to stand still fails.
VIEW="${VIEW_W}x$((WINDOW_H - 70))+0+70"
e2e_wait_still paused 10 1 "$VIEW" 30 "the paused hull does not stand still"
e2e_key a
cannot "a wait for stillness that never comes" e2e_wait_still churning 5 1 "$VIEW" 30 "churning"
e2e_key a
e2e_stop
echo "wait checks passed"
