# Helpers for end-to-end checks: start the real program, send it real X input
# and look at real screenshots. Sourced by every script in this folder; each
# script runs on an X display of its own.
set -euo pipefail

: "${SCENELAB:?path of the program binary}"
: "${WORLDJSON:?path of the worldjson tool, which lists the scene titles}"
: "${E2E_ARTIFACTS:?folder for screenshots}"

E2E_NAME=$(basename "$0" .sh)
E2E_DIR="$E2E_ARTIFACTS/$E2E_NAME"
rm -rf "$E2E_DIR"
mkdir -p "$E2E_DIR"
APP_PID=""
WIN=""

# Window layout: the view is the area left of the panel.
WINDOW_W=640
WINDOW_H=480
PANEL_W=200
VIEW_W=$((WINDOW_W - PANEL_W))

fail()
{
    echo "FAIL [$E2E_NAME]: $*" >&2
    echo "screenshots: $E2E_DIR" >&2
    exit 1
}

e2e_cleanup()
{
    if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then
        kill "$APP_PID" 2>/dev/null || true
        wait "$APP_PID" 2>/dev/null || true
    fi
}
trap e2e_cleanup EXIT

# Starts the program (the arguments go to it) and waits until its window is
# mapped and drawing. E2E_ENV may hold words for env(1) to change the
# program's environment with, e.g. "-u DISPLAY".
e2e_start()
{
    # shellcheck disable=SC2086 # E2E_ENV is a list of words
    env ${E2E_ENV:-} ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$SCENELAB" "$@" \
        >"$E2E_DIR/stdout.txt" 2>"$E2E_DIR/stderr.txt" &
    APP_PID=$!
    for _ in $(seq 1 200); do
        WIN=$(xdotool search --onlyvisible --name '^Box2D Version' 2>/dev/null | head -n 1 || true)
        [ -n "$WIN" ] && break
        kill -0 "$APP_PID" 2>/dev/null || fail "the program exited at start-up: $(cat "$E2E_DIR/stderr.txt")"
        sleep 0.05
    done
    [ -n "$WIN" ] || fail "no window appeared"
    # Without a window manager the toolkit's window stands at (-1, -1), and a
    # screenshot would miss its top row and left column.
    xdotool windowmove "$WIN" 0 0
    xdotool windowfocus "$WIN" 2>/dev/null || true
    xdotool mousemove --window "$WIN" $((VIEW_W / 2)) $((WINDOW_H / 2))
    e2e_wait_frames 30
}

# Waits about n frames of the 16 ms timer (more under the sanitizers).
e2e_wait_frames()
{
    sleep "$(awk -v n="$1" 'BEGIN { printf "%.3f", n * 0.03 }')"
}

e2e_key()
{
    xdotool key --delay 40 "$@"
    e2e_wait_frames 3
}

e2e_keydown() { xdotool keydown "$1"; }
e2e_keyup() { xdotool keyup "$1"; }

# Left click at window pixel (x, y).
e2e_click()
{
    xdotool mousemove --window "$WIN" "$1" "$2"
    sleep 0.05
    xdotool mousedown 1
    sleep 0.08
    xdotool mouseup 1
    e2e_wait_frames 3
}

# Drag with a button (default 1, the left) from (x1, y1) to (x2, y2) in steps,
# holding the end point for a few frames before releasing.
e2e_drag()
{
    local x1=$1 y1=$2 x2=$3 y2=$4 button=${5:-1} steps=10 i
    xdotool mousemove --window "$WIN" "$x1" "$y1"
    sleep 0.05
    xdotool mousedown "$button"
    sleep 0.1
    for i in $(seq 1 $steps); do
        xdotool mousemove --window "$WIN" $((x1 + (x2 - x1) * i / steps)) $((y1 + (y2 - y1) * i / steps))
        sleep 0.05
    done
    e2e_wait_frames 20
    xdotool mouseup "$button"
    e2e_wait_frames 3
}

# The camera the checks assume: the start-up one (centre (0, 20), 50 world
# units across the view's height), which every scene switch brings back. A
# script that pans or zooms keeps these in step with its keys.
E2E_CENTRE_X=0
E2E_CENTRE_Y=20
E2E_ZOOM=1

# Window pixel "X Y" of world point (x, y) under the camera above.
e2e_world_to_window()
{
    awk -v x="$1" -v y="$2" -v cx="$E2E_CENTRE_X" -v cy="$E2E_CENTRE_Y" -v z="$E2E_ZOOM" \
        -v w="$VIEW_W" -v h="$WINDOW_H" \
        'BEGIN { s = h / (50 * z); printf "%d %d", w / 2 + (x - cx) * s, h / 2 - (y - cy) * s }'
}

# Region WxH+X+Y of the window pixels covering the part of the world box
# (x1, y1)-(x2, y2) that lies inside the view, the pixels of both corners
# included; fails the check when none of it does.
e2e_world_region()
{
    local ax ay bx by
    read -r ax ay <<<"$(e2e_world_to_window "$1" "$4")"
    read -r bx by <<<"$(e2e_world_to_window "$3" "$2")"
    ((ax < 0)) && ax=0
    ((ay < 0)) && ay=0
    ((bx > VIEW_W - 1)) && bx=$((VIEW_W - 1))
    ((by > WINDOW_H - 1)) && by=$((WINDOW_H - 1))
    ((bx >= ax && by >= ay)) || fail "world box ($1, $2)-($3, $4) lies outside the view"
    echo "$((bx - ax + 1))x$((by - ay + 1))+$ax+$ay"
}

# Saves a screenshot of the window as NAME.png among the artefacts; prints its path.
e2e_shot()
{
    local file="$E2E_DIR/$1.png"
    import -window "$WIN" "$file"
    echo "$file"
}

# Number of pixels of a region (WxH+X+Y) that change over n frames: two
# screenshots n frames apart, kept among the artefacts as NAME_1 and NAME_2.
e2e_change_over()
{
    local name=$1 frames=$2 region=$3 first second
    first=$(e2e_shot "${name}_1")
    e2e_wait_frames "$frames"
    second=$(e2e_shot "${name}_2")
    e2e_diff "$first" "$second" "$region"
}

# Width and height ("WxH") of an image; fails the check when it cannot be read.
e2e_image_size()
{
    local size
    size=$(identify -format '%wx%h' "$1" 2>&1) || fail "cannot read the image $1: $size"
    [[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || fail "cannot read the size of $1: $size"
    echo "$size"
}

# Fails the check unless the region (WxH+X+Y) lies wholly inside an image of
# the given size ("WxH"): the image tools would quietly crop it, or find an
# empty image outside.
e2e_check_region()
{
    local region=$1 size=$2
    [[ "$region" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "not a region inside an image: '$region'"
    local w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
    [ "$w" -gt 0 ] && [ "$h" -gt 0 ] && [ $((x + w)) -le "${size%x*}" ] && [ $((y + h)) -le "${size#*x}" ] ||
        fail "region $region is not inside the $size image"
}

# Number of pixels that differ between two images of one size (optionally
# inside a region given as WxH+X+Y). A comparison that cannot be made (an
# image missing or unreadable, sizes that differ, a region outside the
# images) fails the check: it never counts as "nothing changed".
e2e_diff()
{
    local a=$1 b=$2 region=${3:-} size_a size_b output status=0
    size_a=$(e2e_image_size "$a") || exit 1
    size_b=$(e2e_image_size "$b") || exit 1
    [ "$size_a" = "$size_b" ] || fail "cannot compare $a ($size_a) with $b ($size_b)"
    if [ -n "$region" ]; then
        e2e_check_region "$region" "$size_a"
        a="$a[$region]"
        b="$b[$region]"
    fi
    # compare's status: 0 the same, 1 different, 2 trouble.
    output=$(compare -metric AE "$a" "$b" null: 2>&1) || status=$?
    [ "$status" -le 1 ] && [[ "$output" =~ ^[0-9.e+]+$ ]] || fail "comparing $a with $b failed: $output"
    awk -v n="$output" 'BEGIN { printf "%d\n", n }'
}

# Number of pixels in a region (WxH+X+Y) whose colour is within fuzz % of a colour.
e2e_count_colour()
{
    local file=$1 region=$2 colour=$3 fuzz=${4:-10} size
    size=$(e2e_image_size "$file") || exit 1
    e2e_check_region "$region" "$size"
    # Everything else black first, then the matches white: white pixels of
    # another colour must not count.
    convert "$file" -crop "$region" +repage -fuzz "$fuzz%" -fill black +opaque "$colour" \
        -fill white -opaque "$colour" -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Registry index of a scene title.
e2e_scene_index()
{
    local index
    index=$("$WORLDJSON" scenes | grep -n -x -F "$1" | head -n 1 | cut -d: -f1)
    [ -n "$index" ] || fail "no scene titled '$1'"
    echo $((index - 1))
}

# Switches to a scene with ']' presses from the scene the program starts with.
e2e_select()
{
    local index i
    index=$(e2e_scene_index "$1")
    for i in $(seq 1 "$index"); do
        xdotool key bracketright
        e2e_wait_frames 2
    done
    e2e_wait_frames 20
}

# Quits with Esc and checks that the program ended with status 0.
e2e_stop()
{
    xdotool key Escape
    local status=0
    wait "$APP_PID" || status=$?
    APP_PID=""
    [ "$status" -eq 0 ] || fail "exit status $status after Esc"
    e2e_wait_window_gone
}

# The X server removes a window some time after its client has exited; until
# then a search for the next run's window could find the old one.
e2e_wait_window_gone()
{
    local _
    for _ in $(seq 1 100); do
        xwininfo -id "$WIN" >/dev/null 2>&1 || { WIN=""; return 0; }
        sleep 0.02
    done
    fail "window $WIN still stands 2 s after its program ended"
}

# Runs the program with the arguments after the first two, and checks that
# it ends with the status given first and one line on standard error that
# contains the expected text (the second), having printed nothing else and
# opened no window.
e2e_refused()
{
    local status=$1 expected=$2 got=0 lines
    shift 2
    env ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" timeout 60 "$SCENELAB" "$@" \
        >"$E2E_DIR/stdout.txt" 2>"$E2E_DIR/stderr.txt" || got=$?
    [ "$got" -eq "$status" ] || fail "with '$*' the exit status is $got, not $status: $(cat "$E2E_DIR/stderr.txt")"
    lines=$(wc -l <"$E2E_DIR/stderr.txt")
    [ "$lines" -eq 1 ] || fail "with '$*' the program printed $lines lines: $(cat "$E2E_DIR/stderr.txt")"
    grep -q -F -- "$expected" "$E2E_DIR/stderr.txt" ||
        fail "with '$*' the line does not say $expected: $(cat "$E2E_DIR/stderr.txt")"
    [ ! -s "$E2E_DIR/stdout.txt" ] || fail "with '$*' the program printed: $(cat "$E2E_DIR/stdout.txt")"
    [ -z "$(xdotool search --name '^Box2D Version' 2>/dev/null)" ] || fail "with '$*' a window opened"
}
