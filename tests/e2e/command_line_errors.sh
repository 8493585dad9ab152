#!/usr/bin/env bash
# What neither the windowing toolkit nor the program takes is refused at
# start-up with one line naming it and exit status 2, before any window
# opens: an unknown option (a typo of a toolkit option too, whose value
# would otherwise become a document), a second document, and a document
# that does not open. The toolkit's own options still work.
source "$(dirname "$0")/lib.sh"

cd "$E2E_DIR"
echo '{}' >document.json

# Refused with exit status 2.
refused() { e2e_refused 2 "$@"; }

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
