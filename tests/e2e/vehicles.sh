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
e2e_wait_frames 45
e2e_keyup d
car_driven=$(e2e_shot car_driven)
centred=$(count_bodies "$car_driven" "$CAR_COLUMN")
[ "$centred" -gt 40 ] || fail "after driving right the car left the centre of the view ($centred pixels)"
aside=$(( $(count_bodies "$car_driven" "$LEFT_OF_CAR") + $(count_bodies "$car_driven" "$RIGHT_OF_CAR") ))
[ "$aside" -lt 20 ] || fail "the car is off the centre of the view ($aside pixels beside it)"
scrolled=$(e2e_diff "$car_start" "$car_driven" "$(e2e_world_region -22 -6 -5 8)")
[ "$scrolled" -gt 30 ] || fail "the ground did not scroll past the car ($scrolled pixels changed)"

# s brakes: the car comes to rest and the picture settles.
# On a loaded machine frames come slower, so the car is given up to ten
# looks, 20 frames apart, to come to rest.
e2e_key s
e2e_wait_frames 120
braked1=$(e2e_shot car_braked1)
for _ in $(seq 1 10); do
    e2e_wait_frames 20
    braked2=$(e2e_shot car_braked2)
    still=$(e2e_diff "$braked1" "$braked2" "$VIEW_REGION")
    [ "$still" -lt 40 ] && break
    braked1=$braked2
done
[ "$still" -lt 40 ] || fail "the braked car keeps moving ($still pixels changed)"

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
e2e_wait_frames 150
walker_walked=$(e2e_shot walker_walked)
x1=$(mean_x "$walker_walked" "$ABOVE_PEBBLES" "$AWAKE_COLOUR")
[ "$x1" -ge 0 ] && [ $(( (x1 - x0) * (x1 - x0) )) -gt 400 ] || fail "the walker did not walk (column $x0 -> $x1)"
e2e_key a
e2e_wait_frames 300
walker_back=$(e2e_shot walker_back)
x2=$(mean_x "$walker_back" "$ABOVE_PEBBLES" "$AWAKE_COLOUR")
[ "$x2" -ge 0 ] && [ $(( (x2 - x1) * (x1 - x0) )) -lt -400 ] || fail "a did not walk the walker back (column $x0 -> $x1 -> $x2)"
e2e_stop

# ---- Apply Force: w pushes the rocket up, a turns it --------------------------
e2e_start
e2e_select "Apply Force"
rocket_start=$(e2e_shot rocket_start)
ROCKET=$(e2e_world_region -2 -0.5 2 3)
HIGH=$(e2e_world_region -20 10 20 40)
[ "$(count_awake "$rocket_start" "$ROCKET")" -gt 20 ] || fail "no rocket at the bottom of the box"
high0=$(count_awake "$rocket_start" "$HIGH")
for _ in $(seq 1 12); do
    xdotool key --delay 30 w w w w w
done
e2e_wait_frames 20
rocket_up=$(e2e_shot rocket_up)
[ "$(count_awake "$rocket_up" "$ROCKET")" -lt 5 ] || fail "w did not lift the rocket off its place"
[ "$(count_awake "$rocket_up" "$HIGH")" -gt "$high0" ] || fail "the rocket is not higher up the box"
e2e_stop

e2e_start
e2e_select "Apply Force"
rocket_start=$(e2e_shot rocket_again)
xdotool key --delay 30 a a a a a a a a
e2e_wait_frames 30
rocket_turned=$(e2e_shot rocket_turned)
turned=$(e2e_diff "$rocket_start" "$rocket_turned" "$ROCKET")
[ "$turned" -gt 20 ] || fail "a did not turn the rocket ($turned pixels)"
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
    e2e_wait_frames 30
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
# The strut still swings below it, but the bar, now drawn in the static
# colour, stays where it stopped.
bar1=$(mean_x "$held1" "$PLATFORM_BAND" "$STATIC_COLOUR")
bar2=$(mean_x "$held2" "$PLATFORM_BAND" "$STATIC_COLOUR")
[ "$bar1" -ge 0 ] && [ "$bar1" -eq "$bar2" ] || fail "the static platform moved (column $bar1 -> $bar2)"
[ "$(e2e_count_colour "$held2" "$PLATFORM_BAND" "$STATIC_COLOUR" 8)" -gt 100 ] || fail "no static bar in view"
e2e_stop
