#!/usr/bin/env bash
# The worldjson tool loads no OpenGL, GLU, GLUT or X library, and runs a scene
# with no display: its dynamic dependencies as ldd lists them, and a run.
set -uo pipefail
tool=$1

libraries=$(ldd "$tool") || { echo "FAIL: ldd could not read $tool" >&2; exit 1; }
graphics=$(grep -E 'lib(GL|OpenGL|GLU|GLX|EGL|glut|X11|xcb)[^ ]*\.so' <<<"$libraries")
if [ -n "$graphics" ]; then
    echo "$graphics"
    echo "FAIL: the tool loads graphics libraries" >&2
    exit 1
fi
grep -q 'libbox2d' <<<"$libraries" || { echo "$libraries"; echo "FAIL: ldd shows no Box2D; is this the tool?" >&2; exit 1; }

output=$(env -u DISPLAY "$tool" run-scene Tumbler 300 60) || { echo "$output"; echo "FAIL: run-scene failed" >&2; exit 1; }
grep -q '^  bodies    303$' <<<"$output" || { echo "$output"; echo "FAIL: Tumbler after 300 frames should hold 303 bodies" >&2; exit 1; }
echo "no graphics library; Tumbler counts 303 bodies after 300 frames"
