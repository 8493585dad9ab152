#!/usr/bin/env bash
# The leak check of the GL tests is real: a binary with the GL test main that
# leaks one block of its own must fail with a report of exactly that block,
# named by the function that made it, and of nothing else (everything the
# graphics stack and the dynamic loader keep stays suppressed).
set -uo pipefail
probe=$1

status=0
output=$(ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=1" "$probe" 2>&1) || status=$?
fail()
{
    echo "$output"
    echo "FAIL [leak check]: $*" >&2
    exit 1
}
[ "$status" -ne 0 ] || fail "the deliberate leak was not reported (exit status 0)"
grep -q 'Direct leak of 4242 byte(s) in 1 object(s)' <<<"$output" || fail "no report of the leaked block"
grep -q 'LeakOnPurpose' <<<"$output" || fail "the report does not name the function that leaked"
grep -q 'SUMMARY: AddressSanitizer: 4242 byte(s) leaked in 1 allocation(s)' <<<"$output" ||
    fail "other leaks were reported besides the deliberate one"
echo "the deliberate leak was reported, and nothing else"
