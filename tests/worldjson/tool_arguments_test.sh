#!/usr/bin/env bash
# The worldjson tool's argument errors: one line on standard error that
# names the argument and what it accepts, exit status 2, nothing done.
# Numbers are plain decimals everywhere.
#   tool_arguments_test.sh TOOL CORPUS_FOLDER
set -uo pipefail
tool=$1
corpus=$2
source "$(dirname "$0")/../support/shell_checks.sh"
doc=$corpus/joints_a.json
out=$work/out.json

refused() { # expected line, arguments...
  local line=$1
  shift
  rm -f "$out"
  env -u DISPLAY "$tool" "$@" >"$work/stdout" 2>"$work/stderr"
  local status=$?
  local what="worldjson $*"
  [ "$status" -eq 2 ] && pass || fail "$what: status $status, expected 2"
  [ "$(cat "$work/stderr")" = "$line" ] && pass || { fail "$what: standard error is not the one line"; \
    echo "  expected: $line"; sed 's/^/  got:      /' "$work/stderr"; }
  [ -s "$work/stdout" ] && fail "$what: printed on standard output: $(cat "$work/stdout")" || pass
  [ -e "$out" ] && fail "$what: wrote $out" || pass
}

accepted() { # arguments...
  rm -f "$out"
  env -u DISPLAY "$tool" "$@" >"$work/stdout" 2>"$work/stderr"
  local status=$?
  [ "$status" -eq 0 ] && pass || { fail "worldjson $*: status $status, expected 0"; cat "$work/stderr"; }
}

steps="a whole number from 0 to 1000000000"
hz="a number from 1 to 1000000"
step_usage="usage: worldjson step FILE --steps N [--hz HZ] [--hex|--numeric] OUT"

# Every number, everywhere, is refused unless it is plain decimal text in range.
for bad in 1.5 0x10 1e3 -5 +5 " 5" "5 " .5 5. "" ten 1000000001 99999999999999999999; do
  refused "worldjson step: --steps must be $steps, not \"$bad\"" step "$doc" --steps "$bad" "$out"
  refused "worldjson run-scene: STEPS must be $steps, not \"$bad\"" run-scene Pyramid "$bad"
done
for bad in 0 0.5 0x10 1e3 -60 +60 .5 60. "" 1000000.5 1000001; do
  refused "worldjson step: --hz must be $hz, not \"$bad\"" step "$doc" --steps 10 --hz "$bad" "$out"
  refused "worldjson run-scene: HZ must be $hz, not \"$bad\"" run-scene Pyramid 10 "$bad"
done

# Options, arguments that do not add up, commands.
refused "worldjson step: unknown option \"--bogus\"; step takes --steps N, --hz HZ, --hex and --numeric" \
  step "$doc" --steps 10 --bogus "$out"
refused "worldjson step: --steps needs a value: $steps" step "$doc" "$out" --steps
refused "worldjson step: --hz needs a value: $hz" step "$doc" --steps 1 "$out" --hz
refused "worldjson step: --steps N is missing: $steps" step "$doc" "$out"
refused "worldjson step: it takes a document FILE and an OUT file; $step_usage" step "$doc" --steps 10
refused "worldjson step: one file too many: \"extra\"; $step_usage" step "$doc" "$out" extra --steps 1
refused "worldjson convert: the form must be --hex or --numeric, not \"--hax\"" convert --hax "$doc" "$out"
refused "worldjson convert: it takes a form and two files; usage: worldjson convert --hex|--numeric IN OUT" \
  convert --hex "$doc"
refused "worldjson check: it takes one FILE; usage: worldjson check FILE" check
refused "worldjson scenes: it takes no argument; usage: worldjson scenes" scenes Pyramid
refused "worldjson export-scene: it takes a TITLE and an OUT file; usage: worldjson export-scene TITLE OUT" \
  export-scene Pyramid
refused "worldjson run-scene: it takes a TITLE, STEPS and an optional HZ; usage: worldjson run-scene TITLE STEPS [HZ]" \
  run-scene Pyramid 10 60 60
refused "worldjson replay: it takes a FILE; usage: worldjson replay FILE" replay
refused "worldjson replay: it takes a FILE; usage: worldjson replay FILE" replay a.json b.json
refused "worldjson: unknown command \"frobnicate\"; the commands are check, convert, step, scenes, export-scene, run-scene, replay and --help" \
  frobnicate

# Plain decimals in range are taken, leading zeros and fractions of HZ too.
accepted step "$doc" --steps 010 --hz 59.94 "$out"
accepted step "$doc" --steps 0 --hz 1000000 "$out"
accepted run-scene Pyramid 3 59.94
if grep -q "^Pyramid: 3 steps at 59.94 Hz$" "$work/stdout"; then pass; else fail "run-scene did not take 59.94 Hz: $(cat "$work/stdout")"; fi
accepted run-scene Pyramid 010 1
if grep -q "^Pyramid: 10 steps at 1 Hz$" "$work/stdout"; then pass; else fail "run-scene did not take 010 steps: $(cat "$work/stdout")"; fi

# The help gives the ranges.
"$tool" --help >"$work/help"
for text in "N is a whole number from 0 to" "1000000000, HZ a number from 1 to 1000000" \
  "STEPS frames of it (a whole number from 0" "at HZ steps per second (a number from 1 to 1000000" \
  "no sign, exponent (1e3) or hex (0x10)"; do
  grep -qF -- "$text" "$work/help" && pass || fail "the help does not say '$text'"
done

finish
