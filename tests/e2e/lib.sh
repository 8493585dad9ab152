# Helpers for end-to-end checks: start the real program, send it real X input
# and look at real screenshots. Sourced by every script in this folder; each
# script runs on an X display of its own.
set -euo pipefail

: "${SCENELAB:?path of the program binary}"
: "${WORLDJSON:?path of the worldjson tool, which lists the scene titles}"
: "${E2E_ARTIFACTS:?folder for screenshots}"
: "${FRAME_COUNTER:?path of the frame_counter tool}"

E2E_NAME=$(basename "$0" .sh)
E2E_DIR="$E2E_ARTIFACTS/$E2E_NAME"
rm -rf "$E2E_DIR"
mkdir -p "$E2E_DIR"
APP_PID=""
WIN=""
COUNTER_PID=""
FRAME_FILE="$E2E_DIR/frames"
E2E_FRAME=0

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

e2e_stop_counter()
{
    if [ -n "$COUNTER_PID" ]; then
        kill "$COUNTER_PID" 2>/dev/null || true
        wait "$COUNTER_PID" 2>/dev/null || true
        COUNTER_PID=""
    fi
}

e2e_cleanup()
{
    if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then
        kill "$APP_PID" 2>/dev/null || true
        kill -CONT "$APP_PID" 2>/dev/null || true # a stopped one ends only once it runs again
        wait "$APP_PID" 2>/dev/null || true
    fi
    e2e_stop_counter
}
trap e2e_cleanup EXIT

# Starts the program (the arguments go to it) and waits until its window is
# mapped and has drawn a few frames. E2E_ENV may hold words for env(1) to
# change the program's environment with, e.g. "-u DISPLAY".
e2e_start()
{
    # shellcheck disable=SC2086 # E2E_ENV is a list of words
    env ${E2E_ENV:-} ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$SCENELAB" "$@" \
        >"$E2E_DIR/stdout.txt" 2>"$E2E_DIR/stderr.txt" &
    APP_PID=$!
    local limit=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$limit" ]; do
        WIN=$(xdotool search --onlyvisible --name '^Box2D Version' 2>/dev/null | head -n 1 || true)
        [ -n "$WIN" ] && break
        kill -0 "$APP_PID" 2>/dev/null || fail "the program exited at start-up: $(cat "$E2E_DIR/stderr.txt")"
        sleep 0.05
    done
    [ -n "$WIN" ] || fail "no window appeared within 60 s"
    # Without a window manager the toolkit's window stands at (-1, -1), and a
    # screenshot would miss its top row and left column.
    xdotool windowmove "$WIN" 0 0
    xdotool windowfocus "$WIN" 2>/dev/null || true
    xdotool mousemove --window "$WIN" $((VIEW_W / 2)) $((WINDOW_H / 2))
    rm -f "$FRAME_FILE"
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$FRAME_COUNTER" "$WIN" "$FRAME_FILE" \
        2>>"$E2E_DIR/frame_counter.txt" &
    COUNTER_PID=$!
    until [ -f "$FRAME_FILE" ]; do
        kill -0 "$COUNTER_PID" 2>/dev/null || fail "the frame counter did not start: $(cat "$E2E_DIR/frame_counter.txt")"
        sleep 0.01
    done
    e2e_wait_frames 30
}

# Sets E2E_FRAME to the number of frames the program has drawn since
# e2e_start began counting them.
e2e_read_frames()
{
    read -r E2E_FRAME <"$FRAME_FILE" || fail "cannot read the frame count"
}

# Waits until the program has drawn n more frames. Fails when it stops
# drawing, or when it draws fewer than four frames a second after a grace
# of E2E_FRAME_GRACE seconds (20): a frame rate that low is a fault of its own.
e2e_wait_frames()
{
    local n=$1 grace=${E2E_FRAME_GRACE:-20} target limit
    e2e_read_frames
    target=$((E2E_FRAME + n))
    limit=$((SECONDS + grace + n / 4))
    while [ "$E2E_FRAME" -lt "$target" ]; do
        if ! kill -0 "$COUNTER_PID" 2>/dev/null; then
            fail "the frame counter ended, the window gone: $(tail -n 3 "$E2E_DIR/stderr.txt" "$E2E_DIR/frame_counter.txt")"
        fi
        [ "$SECONDS" -lt "$limit" ] ||
            fail "the program drew $((n - target + E2E_FRAME)) of $n frames in $((grace + n / 4)) s"
        sleep 0.01
        e2e_read_frames
    done
}

# Presses keys one after another, then waits a frame for each (keys for the
# panel reach it one frame at a time) and a few more for their effect.
e2e_key()
{
    xdotool key --delay 40 "$@"
    e2e_wait_frames $(($# + 2))
}

e2e_keydown() { xdotool keydown "$1"; }
e2e_keyup() { xdotool keyup "$1"; }

# Left click at window pixel (x, y): the program sees the pointer there, the
# button down and the button up in frames of their own.
e2e_click()
{
    xdotool mousemove --window "$WIN" "$1" "$2"
    e2e_wait_frames 2
    xdotool mousedown 1
    e2e_wait_frames 2
    xdotool mouseup 1
    e2e_wait_frames 3
}

# Drags through points given as "x y" pairs, window pixels (or world points
# with -w): the button (1, the left, or -b BUTTON) goes down at the first
# point, the pointer moves on to each next one in ten steps three frames
# apart, and rests there 20 frames, 60 at the last (a body let go sooner, or
# dragged faster, runs on or spins); there the button comes up, unless -k
# keeps it down.
e2e_drag()
{
    local button=1 world=0 keep=0
    # (Not getopts: a world point may be negative, "-0.5".)
    while :; do
        case $1 in
        -b) button=$2 && shift 2 ;;
        -w) world=1 && shift ;;
        -k) keep=1 && shift ;;
        *) break ;;
        esac
    done
    [ $# -ge 4 ] && [ $(($# % 2)) -eq 0 ] || fail "e2e_drag needs two points or more: $*"
    local points=() x y px py p i steps=10
    while [ $# -gt 0 ]; do
        if [ "$world" -eq 1 ]; then
            read -r x y <<<"$(e2e_world_to_window "$1" "$2")"
        else
            x=$1 y=$2
        fi
        points+=("$x" "$y")
        shift 2
    done
    px=${points[0]} py=${points[1]}
    xdotool mousemove --window "$WIN" "$px" "$py"
    e2e_wait_frames 2
    xdotool mousedown "$button"
    e2e_wait_frames 2
    for ((p = 2; p < ${#points[@]}; p += 2)); do
        x=${points[p]} y=${points[p + 1]}
        for ((i = 1; i <= steps; i++)); do
            xdotool mousemove --window "$WIN" $((px + (x - px) * i / steps)) $((py + (y - py) * i / steps))
            e2e_wait_frames 3
        done
        px=$x py=$y
        e2e_wait_frames 20
    done
    e2e_wait_frames 40
    [ "$keep" -eq 1 ] && return 0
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

# The polls below take screenshots NAME.png, one after another, and run
# MEASURE ARGS... with each screenshot's path put first; MEASURE prints a
# number that is compared with LIMIT by TEST (-eq, -gt, -lt ...). What they
# saw is added to waits.txt among the artefacts.

# Polls until the number passes the test; fails with MESSAGE when it has not
# within FRAMES frames of the program. The last screenshot is NAME.png.
e2e_wait_for() { e2e_poll until "$@"; }

# Polls for FRAMES frames of the program and fails with MESSAGE as soon as
# the number does not pass the test.
e2e_holds_for() { e2e_poll while "$@"; }

e2e_poll()
{
    local mode=$1 name=$2 frames=$3 test=$4 limit=$5 message=$6 start elapsed shot value shots=0
    shift 6
    e2e_read_frames
    start=$E2E_FRAME
    while :; do
        e2e_read_frames
        elapsed=$((E2E_FRAME - start))
        shot=$(e2e_shot "$name")
        value=$("$1" "$shot" "${@:2}") || exit 1
        shots=$((shots + 1))
        if [ "$value" "$test" "$limit" ]; then
            if [ "$mode" = until ]; then
                echo "$name: $value $test $limit after $elapsed frames" >>"$E2E_DIR/waits.txt"
                return 0
            fi
        elif [ "$mode" = while ]; then
            fail "$message ($value after $elapsed frames)"
        fi
        if [ "$elapsed" -ge "$frames" ]; then
            [ "$mode" = while ] || fail "$message ($value after $elapsed frames)"
            echo "$name: $test $limit held over $elapsed frames, $shots screenshots" >>"$E2E_DIR/waits.txt"
            return 0
        fi
        e2e_wait_frames 1
    done
}

# Waits until a region (WxH+X+Y) settles: screenshots NAME_1 and NAME_2,
# APART frames apart, that differ in fewer than LIMIT pixels there, within
# FRAMES frames of the program; fails with MESSAGE otherwise.
e2e_wait_still()
{
    local name=$1 apart=$2 limit=$3 region=$4 frames=$5 message=$6 start elapsed first second changed
    e2e_read_frames
    start=$E2E_FRAME
    first=$(e2e_shot "${name}_1")
    while :; do
        e2e_wait_frames "$apart"
        e2e_read_frames
        elapsed=$((E2E_FRAME - start))
        second=$(e2e_shot "${name}_2")
        changed=$(e2e_diff "$first" "$second" "$region") || exit 1
        if [ "$changed" -lt "$limit" ]; then
            echo "$name: $changed pixels changed over $apart frames, after $elapsed frames" >>"$E2E_DIR/waits.txt"
            return 0
        fi
        [ "$elapsed" -lt "$frames" ] || fail "$message ($changed pixels changed over $apart frames after $elapsed frames)"
        cp "$second" "$first"
    done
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

# Switches to a scene with ']' presses from the scene the program starts
# with (presses between two frames add up: the switch comes at the frame's end).
e2e_select()
{
    local index presses=()
    index=$(e2e_scene_index "$1")
    while [ ${#presses[@]} -lt "$index" ]; do
        presses+=(bracketright)
    done
    [ "$index" -eq 0 ] || xdotool key --delay 10 "${presses[@]}"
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
    e2e_stop_counter
}

# The X server removes a window some time after its client has exited; until
# then a search for the next run's window could find the old one.
e2e_wait_window_gone()
{
    local limit=$((SECONDS + 20))
    while [ "$SECONDS" -lt "$limit" ]; do
        xwininfo -id "$WIN" >/dev/null 2>&1 || { WIN=""; return 0; }
        sleep 0.02
    done
    fail "window $WIN still stands 20 s after its program ended"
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
