#!/usr/bin/env bash
# ./run and ./test: what they build, how many jobs they use (JOBS, else
# every core), what they refuse; and the README's word on where the binaries
# are and on the version in the title. The scripts run on a copy of
# themselves with stand-ins for cmake, ctest, nproc and the program, which
# record how they were called.
#   run_and_test.sh SOURCE BUILD SCENELAB WORLDJSON VERSION_RECORD
set -uo pipefail
source=$1
build=$2
scenelab=$3
worldjson=$4
record=$5
source "$(dirname "$0")/../support/shell_checks.sh"

tree=$work/tree
bin=$work/bin
log=$work/log
mkdir -p "$tree/scripts" "$bin"
cp "$source/run" "$source/test" "$tree/"
cp "$source/scripts/jobs" "$tree/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/install-deps"
printf '#!/bin/sh\nexec "$@"\n' >"$tree/scripts/with-display"
printf '#!/bin/sh\necho "scenelab $*" >>"%s"\n' "$log" >"$bin/program"
# cmake --build makes the program that ./run then starts.
printf '#!/bin/sh\necho "cmake $*" >>"%s"\n[ "$1" = --build ] && mkdir -p "$2/app" && cp "%s" "$2/app/scenelab"\nexit 0\n' \
  "$log" "$bin/program" >"$bin/cmake"
printf '#!/bin/sh\necho "ctest $*" >>"%s"\n' "$log" >"$bin/ctest"
printf '#!/bin/sh\necho 7\n' >"$bin/nproc"
chmod +x "$tree"/run "$tree"/test "$tree"/scripts/* "$bin"/*

# Runs a script of the copy with the stand-ins first on PATH; the rest of
# the arguments go to env (JOBS=..., -u JOBS) before the script.
script() { # name, env arguments..., --, script arguments...
  local name=$1
  shift
  local settings=()
  while [ "$1" != -- ]; do settings+=("$1"); shift; done
  shift
  rm -f "$log" && touch "$log"
  rm -rf "$tree/build"
  (cd "$tree" && env "${settings[@]}" PATH="$bin:$PATH" "./$name" "$@") >"$work/stdout" 2>"$work/stderr"
}

logged() { # description, exact line
  if grep -qxF -- "$2" "$log"; then pass; else fail "$1: no line '$2' in:"; cat "$log"; fi
}

script run -u JOBS -- -geometry 800x600
[ $? -eq 0 ] && pass || fail "./run failed: $(cat "$work/stderr")"
logged "./run builds the program and the tool with every core" "cmake --build build/release -j7 --target scenelab worldjson"
logged "./run starts the program with its arguments" "scenelab -geometry 800x600"
script run JOBS=3 --
logged "JOBS=3 ./run builds with 3 jobs" "cmake --build build/release -j3 --target scenelab worldjson"

script test -u JOBS --
logged "./test builds with every core" "cmake --build build/test -j7"
logged "./test tests with every core" "ctest --test-dir build/test --output-on-failure -j7"
script test JOBS=6 -- -R worldjson
logged "JOBS=6 ./test builds with 6 jobs" "cmake --build build/test -j6"
logged "JOBS=6 ./test tests with 6 jobs, passing its arguments" "ctest --test-dir build/test --output-on-failure -j6 -R worldjson"

for name in run test; do
  for bad in 0 -2 abc 2.5 " 3" "6 " 0x4 1e1; do
    script "$name" "JOBS=$bad" --
    status=$?
    [ "$status" -eq 2 ] && pass || fail "JOBS='$bad' ./$name: status $status, expected 2"
    [ "$(cat "$work/stderr")" = "JOBS must be a whole number from 1 up, not \"$bad\"" ] && pass ||
      fail "JOBS='$bad' ./$name: standard error: $(cat "$work/stderr")"
    [ -s "$log" ] && fail "JOBS='$bad' ./$name still ran: $(cat "$log")" || pass
  done
done

# The binaries are where the README says, under any build folder.
[ "$scenelab" = "$build/app/scenelab" ] && pass || fail "the program is built as $scenelab, not $build/app/scenelab"
[ "$worldjson" = "$build/tools/worldjson" ] && pass || fail "the tool is built as $worldjson, not $build/tools/worldjson"
readme=$source/README.md
for text in "build/release/app/scenelab" "build/release/tools/worldjson" "JOBS=6 ./test" \
  "cmake --build build/release --target worldjson"; do
  grep -qF -- "$text" "$readme" && pass || fail "the README does not say '$text'"
done

# The README's line on the title gives the library's version record and the
# package's version.
version=$("$record")
package=$(dpkg-query -W -f='${Version}' libbox2d-dev 2>/dev/null | sed 's/-.*//')
# The paragraph that names the title, joined into one line.
line=$(awk -v RS= -v title="\"Box2D Version $version\"" 'index($0, title)' "$readme" | tr '\n' ' ')
if [ -z "$package" ] || [ "$package" = "$version" ] || { [ -n "$line" ] && grep -qF "$package" <<<"$line"; }; then pass; else
  fail "the README has no line on why the title says 'Box2D Version $version' for package $package"; fi

finish
