#!/usr/bin/env bash
# What neither the windowing toolkit nor the program takes is refused at
# start-up with one line naming it and exit status 2, before any window
# opens: an unknown option (a typo of a toolkit option too, whose value
# would otherwise become a document), a second document, and a document
# that does not open. The toolkit's own options still work.
source "$(dirname "$0")/lib.sh"

cd "$E2E_DIR"
echo '{}' >document.json

# Runs the program with these arguments; checks it ends with status 2 and one
# line on standard error that contains the expected text, having printed
# nothing else and opened no window.
refused()
{
    local expected=$1 status=0 lines
    shift
    env ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" timeout 60 "$SCENELAB" "$@" \
        >"$E2E_DIR/stdout.txt" 2>"$E2E_DIR/stderr.txt" || status=$?
    [ "$status" -eq 2 ] || fail "with '$*' the exit status is $status, not 2: $(cat "$E2E_DIR/stderr.txt")"
    lines=$(wc -l <"$E2E_DIR/stderr.txt")
    [ "$lines" -eq 1 ] || fail "with '$*' the program printed $lines lines: $(cat "$E2E_DIR/stderr.txt")"
    grep -q -F -- "$expected" "$E2E_DIR/stderr.txt" ||
        fail "with '$*' the line does not name $expected: $(cat "$E2E_DIR/stderr.txt")"
    [ ! -s "$E2E_DIR/stdout.txt" ] || fail "with '$*' the program printed: $(cat "$E2E_DIR/stdout.txt")"
    [ -z "$(xdotool search --name '^Box2D Version' 2>/dev/null)" ] || fail "with '$*' a window opened"
}

refused "unknown option '-geomtry'" -geomtry 800x600
refused "unknown option '--bogus'" --bogus
refused "unknown option '-Geometry'" document.json -Geometry 800x600
refused "'extra.json' is a second" document.json extra.json
refused "cannot open the document 'missing.json': No such file or directory" missing.json
refused "cannot open the document 'missing.json'" -geometry 800x600 missing.json --tour

# The toolkit's options, the tour and a document that opens are taken.
e2e_start -sync -geometry 640x480 --tour document.json
e2e_key w # ends the tour (Esc would only end the tour)
e2e_stop
[ ! -s "$E2E_DIR/stderr.txt" ] && [ ! -s "$E2E_DIR/stdout.txt" ] ||
    fail "a command line of known options printed: $(cat "$E2E_DIR/stderr.txt" "$E2E_DIR/stdout.txt")"
