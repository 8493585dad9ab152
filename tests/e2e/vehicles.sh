#!/usr/bin/env bash
# The vehicle and mechanism scenes as a user drives them: the car with the
# camera following it and its spring keys, the walker, the rocket pushed
# about, and the platform switched between body types.
source "$(dirname "$0")/lib.sh"

AWAKE_COLOUR="rgb(230,179,179)"      # outline of an awake dynamic body
ASLEEP_COLOUR="rgb(153,153,153)"     # outline of a sleeping body
KINEMATIC_COLOUR="rgb(128,128,230)"  # outline of a kinematic body
STATIC_COLOUR="rgb(128,230,128)"     # outline of a static body
TEXT_REGION="${VIEW_W}x32+0+19"      # the scene's lines below the title
VIEW_REGION="${VIEW_W}x$((WINDOW_H - 60))+0+60"

# Mean window column of the pixels of a colour inside a region, or -1.
mean_x()
{
    local file=$1 region=$2 colour=$3 x0
    x0=${region#*+}
    x0=${x0%%+*}
    convert "$file" -crop "$region" +repage -fuzz 8% -fill black +opaque "$colour" -fill white -opaque "$colour" \
        -depth 8 txt:- | awk -F'[,:]' -v x0="$x0" '/#FFFFFF/ { s += $1; n++ } END { if (n) printf "%d\n", x0 + s / n; else print -1 }'
}

# Window pixels "LEFT TOP RIGHT BOTTOM" of the box around the pixels of a
# colour inside a region, or "-1 -1 -1 -1".
colour_box()
{
    local file=$1 region=$2 colour=$3 x0 y0
    x0=${region#*+}
    y0=${x0#*+}
    x0=${x0%%+*}
    convert "$file" -crop "$region" +repage -fuzz 8% -fill black +opaque "$colour" -fill white -opaque "$colour" \
        -depth 8 txt:- | awk -F'[,: ]+' -v x0="$x0" -v y0="$y0" '/#FFFFFF/ {
                if (n++ == 0) { l = r = $1; t = b = $2 }
                if ($1 < l) l = $1; if ($1 > r) r = $1; if ($2 < t) t = $2; if ($2 > b) b = $2 }
            END { if (n) print x0 + l, y0 + t, x0 + r, y0 + b; else print -1, -1, -1, -1 }'
}

# Columns the walker's mean column lies away from column X0, in either direction.
walked_from()
{
    local x
    x=$(mean_x "$1" "$ABOVE_PEBBLES" "$AWAKE_COLOUR")
    [ "$x" -ge 0 ] || { echo 0; return; }
    echo $((x > $2 ? x - $2 : $2 - x))
}

# Columns the walker's mean column has come back from column X1, against the
# direction from X0 to X1 (negative when it went on).
walked_back()
{
    local x
    x=$(mean_x "$1" "$ABOVE_PEBBLES" "$AWAKE_COLOUR")
    [ "$x" -ge 0 ] || { echo 0; return; }
    if [ "$3" -gt "$2" ]; then echo $(($3 - x)); else echo $((x - $3)); fi
}

count_awake() { e2e_count_colour "$1" "$2" "$AWAKE_COLOUR" 8; }
# Dynamic bodies awake or asleep.
count_bodies()
{
    echo $(($(count_awake "$1" "$2") + $(e2e_count_colour "$1" "$2" "$ASLEEP_COLOUR" 3)))
}

# ---- Car: hold d and the view follows the car to the right -------------------
e2e_start
e2e_select "Car"
e2e_wait_frames 30
car_start=$(e2e_shot car_start)
# The camera keeps the chassis at the horizontal centre of the view.
CAR_COLUMN=$(e2e_world_region -4 -3 4 7)
LEFT_OF_CAR=$(e2e_world_region -22 -3 -5 7)
RIGHT_OF_CAR=$(e2e_world_region 5 -3 22 7)
[ "$(count_bodies "$car_start" "$CAR_COLUMN")" -gt 40 ] || fail "no car at the centre of the view"
[ "$(count_bodies "$car_start" "$LEFT_OF_CAR")" -eq 0 ] || fail "car pixels left of the centre at start"

e2e_keydown d
e2e_wait_frames 80
e2e_keyup d
car_driven=$(e2e_shot car_driven)
centred=$(count_bodies "$car_driven" "$CAR_COLUMN")
[ "$centred" -gt 40 ] || fail "after driving right the car left the centre of the view ($centred pixels)"
aside=$(( $(count_bodies "$car_driven" "$LEFT_OF_CAR") + $(count_bodies "$car_driven" "$RIGHT_OF_CAR") ))
[ "$aside" -lt 20 ] || fail "the car is off the centre of the view ($aside pixels beside it)"
scrolled=$(e2e_diff "$car_start" "$car_driven" "$(e2e_world_region -22 -6 -5 8)")
[ "$scrolled" -gt 30 ] || fail "the ground did not scroll past the car ($scrolled pixels changed)"

# s brakes: the car comes to rest and the picture settles.
e2e_key s
e2e_wait_still car_braked 20 40 "$VIEW_REGION" 600 "the braked car keeps moving"
braked2="$E2E_DIR/car_braked_2.png"

# q lowers the spring by 1 Hz a press: five presses from 4 Hz reach 0 Hz,
# and further presses keep it there.
e2e_key q q q q q
at_zero=$(e2e_shot car_0hz)
e2e_key q q q
still_zero=$(e2e_shot car_still_0hz)
[ "$(e2e_diff "$at_zero" "$still_zero" "$TEXT_REGION")" -eq 0 ] || fail "q below 0 Hz changed the frequency line"
[ "$(e2e_diff "$braked2" "$at_zero" "$TEXT_REGION")" -gt 10 ] || fail "q did not change the frequency line"
e2e_key e
one_hz=$(e2e_shot car_1hz)
[ "$(e2e_diff "$at_zero" "$one_hz" "$TEXT_REGION")" -gt 5 ] || fail "e did not raise the frequency"
e2e_key q
back_zero=$(e2e_shot car_back_to_0hz)
[ "$(e2e_diff "$at_zero" "$back_zero" "$TEXT_REGION")" -eq 0 ] || fail "e then q does not read 0 Hz again"
e2e_stop

# ---- Theo Jansen's Walker: the crank walks it, a walks it back ---------------
e2e_start
e2e_select "Theo Jansen's Walker"
ABOVE_PEBBLES=$(e2e_world_region -22 1 22 20)
walker_start=$(e2e_shot walker_start)
x0=$(mean_x "$walker_start" "$ABOVE_PEBBLES" "$AWAKE_COLOUR")
[ "$x0" -gt 180 ] && [ "$x0" -lt 260 ] || fail "the walker does not start at the centre (column $x0)"
e2e_wait_for walker_walked 900 -gt 20 "the walker did not walk (columns from $x0)" walked_from "$x0"
x1=$(mean_x "$E2E_DIR/walker_walked.png" "$ABOVE_PEBBLES" "$AWAKE_COLOUR")
e2e_key a
e2e_wait_for walker_back 1500 -gt 20 "a did not walk the walker back (columns back from $x1, after $x0 -> $x1)" \
    walked_back "$x0" "$x1"
e2e_stop

# ---- Apply Force: w pushes the rocket up, a turns it --------------------------
e2e_start
e2e_select "Apply Force"
ROCKET=$(e2e_world_region -2 -0.5 2 3)
HIGH=$(e2e_world_region -20 10 20 40)
# The rocket never sleeps; the boxes up the box fall asleep where they stand,
# so that the awake colour up there is the rocket's (or that of a box it
# pushed).
e2e_wait_for rocket_start 300 -eq 0 "the boxes up the box do not come to rest" count_awake "$HIGH"
rocket_start="$E2E_DIR/rocket_start.png"
[ "$(count_awake "$rocket_start" "$ROCKET")" -gt 20 ] || fail "no rocket at the bottom of the box"
high0=$(count_awake "$rocket_start" "$HIGH")
for _ in $(seq 1 12); do
    xdotool key --delay 30 w w w w w
done
e2e_wait_for rocket_up 300 -gt "$high0" "the rocket is not higher up the box" count_awake "$HIGH"
[ "$(count_awake "$E2E_DIR/rocket_up.png" "$ROCKET")" -lt 5 ] || fail "w did not lift the rocket off its place"
e2e_stop

e2e_start
e2e_select "Apply Force"
rocket_start=$(e2e_shot rocket_again)
xdotool key --delay 30 a a a a a a a a
e2e_wait_for rocket_turned 300 -gt 20 "a did not turn the rocket" e2e_diff "$rocket_start" "$ROCKET"
e2e_stop

# ---- Body Types: k sets the platform patrolling, s holds it still -------------
e2e_start
e2e_select "Body Types"
types_start=$(e2e_shot types_start)
PLATFORM_BAND=$(e2e_world_region -22 3.5 22 6.5)
[ "$(e2e_count_colour "$types_start" "$PLATFORM_BAND" "$KINEMATIC_COLOUR" 8)" -eq 0 ] || fail "kinematic colour before k"
e2e_key k
# Left at 3 m/s, a turn at x = -10 after two seconds, then right: the bar's
# mean column falls, then climbs past where it started.
track=()
for i in $(seq 1 10); do
    e2e_wait_frames 40
    shot=$(e2e_shot "types_kinematic_$i")
    track+=("$(mean_x "$shot" "$PLATFORM_BAND" "$KINEMATIC_COLOUR")")
done
lowest=${track[0]}
for x in "${track[@]}"; do
    [ "$x" -ge 0 ] || fail "no kinematic platform in view (columns ${track[*]})"
    [ "$x" -lt "$lowest" ] && lowest=$x
done
[ "${track[0]}" -lt 215 ] || fail "after k the platform did not move left (columns ${track[*]})"
[ "$lowest" -lt $((${track[0]} - 15)) ] || fail "the platform did not keep moving left (columns ${track[*]})"
[ "${track[9]}" -gt $((lowest + 60)) ] || fail "the platform did not turn back right (columns ${track[*]})"
e2e_key s
e2e_wait_frames 40
held1=$(e2e_shot types_static1)
e2e_wait_frames 30
held2=$(e2e_shot types_static2)
[ "$(e2e_count_colour "$held2" "$PLATFORM_BAND" "$KINEMATIC_COLOUR" 8)" -eq 0 ] || fail "s left the platform kinematic"
[ "$(e2e_count_colour "$held2" "$PLATFORM_BAND" "$STATIC_COLOUR" 8)" -gt 100 ] || fail "no static bar in view"
# The bar, now drawn in the static colour, stays where it stopped. The box
# on it may still slide and the strut still swings, drawn over the bar's
# middle where it hangs: the bar is watched by its outline's box and by its
# ends, which nothing that moves is drawn over.
read -r left top right bottom <<<"$(colour_box "$held1" "$PLATFORM_BAND" "$STATIC_COLOUR")"
bar2=$(colour_box "$held2" "$PLATFORM_BAND" "$STATIC_COLOUR")
[ "$left" -ge 0 ] && [ "$bar2" = "$left $top $right $bottom" ] ||
    fail "the static platform moved (outline $left $top $right $bottom -> $bar2)"
for end in "$left" $((right - 4)); do
    moved=$(e2e_diff "$held1" "$held2" "5x$((bottom - top + 1))+$end+$top")
    [ "$moved" -eq 0 ] || fail "an end of the static platform moved ($moved pixels at column $end)"
done
e2e_stop
