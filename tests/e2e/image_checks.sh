#!/usr/bin/env bash
# The screenshot helpers themselves: e2e_diff and e2e_count_colour count real
# pixels, and a comparison that cannot be made fails the check instead of
# reading as "nothing changed".
source "$(dirname "$0")/lib.sh"

plain="$E2E_DIR/plain.png"
marked="$E2E_DIR/marked.png"
smaller="$E2E_DIR/smaller.png"
convert -size 100x80 xc:black "$plain"
convert -size 100x80 xc:black -fill white -draw 'rectangle 10,10 19,19' "$marked" # 100 pixels
convert -size 100x60 xc:black "$smaller"

# Counts.
[ "$(e2e_diff "$plain" "$plain")" -eq 0 ] || fail "an image differs from itself"
[ "$(e2e_diff "$plain" "$marked")" -eq 100 ] || fail "the 10 x 10 mark is not 100 pixels"
[ "$(e2e_diff "$plain" "$marked" "20x20+5+5")" -eq 100 ] || fail "the mark is not inside its region"
[ "$(e2e_diff "$plain" "$marked" "50x50+40+20")" -eq 0 ] || fail "the mark is found outside its region"
[ "$(e2e_diff "$plain" "$marked" "100x80+0+0")" -eq 100 ] || fail "the whole image as a region"
[ "$(e2e_count_colour "$marked" "30x30+0+0" "rgb(255,255,255)" 5)" -eq 100 ] || fail "white pixels of the mark"
[ "$(e2e_count_colour "$marked" "30x30+50+50" "rgb(255,255,255)" 5)" -eq 0 ] || fail "white pixels away from the mark"
# A colour count counts that colour only, not white pixels of the region.
red_and_white="$E2E_DIR/red_and_white.png"
convert -size 100x80 xc:black -fill white -draw 'rectangle 10,10 19,19' \
    -fill red -draw 'rectangle 40,10 44,19' "$red_and_white" # 100 white, 50 red
[ "$(e2e_count_colour "$red_and_white" "100x80+0+0" "rgb(255,0,0)" 5)" -eq 50 ] || fail "red pixels among white ones"

# Comparisons that cannot be made fail, whichever way a check reads them.
cannot()
{
    local what=$1
    shift
    if ( "$@" ) >/dev/null 2>&1; then
        fail "$what: the helper did not fail"
    fi
    if [ "$( ("$@") 2>/dev/null)" -eq 0 ] 2>/dev/null; then
        fail "$what: reads as \"nothing changed\""
    fi
}
cannot "a missing image" e2e_diff "$plain" "$E2E_DIR/missing.png"
cannot "a file that is no image" e2e_diff "$plain" "$0"
cannot "images of two sizes" e2e_diff "$plain" "$smaller"
cannot "a region outside the images" e2e_diff "$plain" "$plain" "10x10+500+500"
cannot "a region partly outside the images" e2e_diff "$plain" "$plain" "20x20+90+70"
cannot "a region with a negative offset" e2e_diff "$plain" "$plain" "10x10+-5+0"
cannot "an empty region" e2e_diff "$plain" "$plain" "0x10+5+5"
cannot "a colour count in a missing image" e2e_count_colour "$E2E_DIR/missing.png" "10x10+0+0" "rgb(0,0,0)"
cannot "a colour count outside the image" e2e_count_colour "$plain" "10x10+95+0" "rgb(0,0,0)"
echo "image checks passed"
