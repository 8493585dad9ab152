# Counting checks for a shell test, sourced by it: pass, fail MESSAGE, and
# finish (last), which prints "N passed, M failed" and fails when any check
# did. $work is a folder of the test's own, removed when it exits.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAIL: $*"; }
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
