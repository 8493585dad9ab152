#!/usr/bin/env bash
# The six joint scenes as a user drives them, each chosen by its title in a
# program of its own: "RopeJoint" lets the heavy box swing lower without its
# rope and holds it again with it; "Slider Crank" stops with 'm' and both of
# its keys wake it; "Prismatic" slides its box back down with 's' and past
# its limit with 'l'; "Revolute" spins its ball round with 'l' and 'm';
# "Gears" and "Pulleys" ignore every key.
source "$(dirname "$0")/lib.sh"

AWAKE="rgb(230,179,179)"  # outline of awake dynamic bodies
ASLEEP="rgb(153,153,153)" # outline of sleeping bodies
SECOND_LINE="300x14+0+34" # the second text line under the title
VIEW_REGION="${VIEW_W}x$((WINDOW_H - 80))+0+80" # the view below the text lines

# Polls until a region holds more than MIN pixels of a colour, for at most
# FRAMES frames; fails with MESSAGE otherwise.
wait_for_pixels()
{
    local name=$1 region=$2 colour=$3 min=$4 frames=$5 message=$6
    e2e_wait_for "$name" "$frames" -gt "$min" "$message" e2e_count_colour "$region" "$colour" 8
}

# Polls for FRAMES frames and fails with MESSAGE as soon as a screenshot shows
# a pixel of the colour in the region.
expect_no_pixels()
{
    local name=$1 region=$2 colour=$3 frames=$4 message=$5
    e2e_holds_for "$name" "$frames" -eq 0 "$message" e2e_count_colour "$region" "$colour" 8
}

# Polls until a region holds no pixel of a colour, for at most FRAMES
# frames; fails with MESSAGE otherwise.
wait_for_no_pixels()
{
    local name=$1 region=$2 colour=$3 frames=$4 message=$5
    e2e_wait_for "$name" "$frames" -eq 0 "$message" e2e_count_colour "$region" "$colour" 8
}

open_scene()
{
    e2e_start
    e2e_select "$1"
}

# ---- RopeJoint --------------------------------------------------------------
# The rope holds the heavy box's centre within 9.01 of (0, 15), so no part of
# the box (half-diagonal 2.1) comes below y = 3.8; without the rope the
# chain's hinges give and the box swings down to the floor.
open_scene "RopeJoint"
BELOW_REACH=$(e2e_world_region -6 0.5 6 3.5)
expect_no_pixels rope_on "$BELOW_REACH" "$AWAKE" 240 "the heavy box came below the rope's reach"
rope_on=$(e2e_shot rope_on_text)
e2e_key j
rope_off=$(e2e_shot rope_off_text)
[ "$(e2e_diff "$rope_on" "$rope_off" "$SECOND_LINE")" -gt 20 ] || fail "'j' did not change the rope line"
wait_for_pixels rope_off "$BELOW_REACH" "$AWAKE" 20 600 "without the rope the heavy box did not swing lower"
e2e_key j
rope_back=$(e2e_shot rope_back_text)
[ "$(e2e_diff "$rope_on" "$rope_back" "$SECOND_LINE")" -lt 5 ] || fail "a second 'j' did not bring back the rope line"
e2e_wait_frames 150
expect_no_pixels rope_back "$BELOW_REACH" "$AWAKE" 240 "the restored rope did not hold the heavy box"
e2e_stop

# ---- Slider Crank -------------------------------------------------------------
open_scene "Slider Crank"
MECHANISM=$(e2e_world_region -3 3 3 25)
PISTON=$(e2e_world_region -2 7 2 19)
[ "$(e2e_change_over crank_running 20 "$MECHANISM")" -gt 50 ] || fail "the crank does not turn"
# 'm' stops the motor: the piston's friction holds the mechanism, which sleeps.
e2e_key m
wait_for_pixels crank_asleep "$MECHANISM" "$ASLEEP" 200 1200 "with the motor off the mechanism did not come to rest"
[ "$(e2e_change_over crank_still 40 "$VIEW_REGION")" -eq 0 ] || fail "the sleeping mechanism moved"
# 'm' turns the motor on again and wakes the crank, which turns.
e2e_key m
wait_for_pixels crank_woken "$MECHANISM" "$AWAKE" 200 60 "'m' did not wake the crank"
[ "$(e2e_change_over crank_again 20 "$MECHANISM")" -gt 50 ] || fail "after 'm' the crank does not turn"
# Stopped and asleep once more, 'f' releases the friction and wakes the
# piston (and the bodies joined to it); a second 'f' puts it back.
e2e_key m
wait_for_pixels crank_asleep_again "$MECHANISM" "$ASLEEP" 200 1200 "the mechanism did not come to rest again"
e2e_key f
wait_for_pixels piston_woken "$PISTON" "$AWAKE" 100 60 "'f' did not wake the piston"
e2e_key f
e2e_stop

# ---- Prismatic ------------------------------------------------------------------
# The box slides along (2, 1) from (-10, 10) up to its limit at (7.9, 18.9).
open_scene "Prismatic"
TOP=$(e2e_world_region 5.5 15 9.5 22)
BOTTOM=$(e2e_world_region -11.5 7.5 -8 13)
BEYOND=$(e2e_world_region 10.5 19 16 25)
wait_for_pixels box_at_top "$TOP" "$AWAKE" 50 600 "the motor did not slide the box up to its limit"
e2e_key s
wait_for_pixels box_at_bottom "$BOTTOM" "$AWAKE" 50 600 "'s' did not send the box back down"
expect_no_pixels box_left_top "$TOP" "$AWAKE" 60 "the box stayed at the top after 's'"
e2e_key s
wait_for_pixels box_up_again "$TOP" "$AWAKE" 50 600 "a second 's' did not send the box up again"
e2e_key l
wait_for_pixels box_past_limit "$BEYOND" "$AWAKE" 50 600 "without the limit the box did not slide on"
e2e_stop

# ---- Revolute ---------------------------------------------------------------------
# With the limit off and the motor on, the small ball goes round its hinge
# at (-10, 12) on a circle of radius 8: it passes through the bottom of the
# circle and through its top (each region holds a fifth of the circle, so
# screenshots taken at any pace catch the ball there).
open_scene "Revolute"
e2e_key l
e2e_key m
wait_for_pixels ball_low "$(e2e_world_region -14.5 3.3 -5.5 6)" "$AWAKE" 10 600 "the ball did not pass below its hinge"
wait_for_pixels ball_high "$(e2e_world_region -14.5 18 -5.5 20.7)" "$AWAKE" 10 600 "the ball did not pass above its hinge"
e2e_stop

# ---- Gears and Pulleys ------------------------------------------------------------
# Once the mechanism has come to rest, no key changes anything on the screen.
for title in "Gears" "Pulleys"; do
    name=$(echo "$title" | tr 'A-Z' 'a-z')
    open_scene "$title"
    wait_for_no_pixels "${name}_asleep" "$VIEW_REGION" "$AWAKE" 1200 "$title did not come to rest"
    [ "$(e2e_count_colour "$(e2e_shot "${name}_asleep")" "$VIEW_REGION" "$ASLEEP" 8)" -gt 150 ] ||
        fail "$title shows no sleeping bodies"
    e2e_wait_frames 10
    before=$(e2e_shot "${name}_before_keys")
    # A shot right after each key: a body the key only woke would still
    # show its awake colour then.
    for key in l m s j f; do
        e2e_key "$key"
        after=$(e2e_shot "${name}_after_$key")
        changed=$(e2e_diff "$before" "$after")
        [ "$changed" -eq 0 ] || fail "'$key' changed $title ($changed pixels)"
    done
    e2e_wait_frames 20
    after=$(e2e_shot "${name}_after_keys")
    changed=$(e2e_diff "$before" "$after")
    [ "$changed" -eq 0 ] || fail "the keys changed $title ($changed pixels)"
    e2e_stop
done
