#!/usr/bin/env bash
# Drives the real pictavo program on a virtual X display: starts it with two sample
# pictures, checks the front picture's pixels on screen against the file, opens the Window
# menu and chooses the frame behind, checks that it came to the front, and checks that
# Ctrl+Q and the close button each end the program with exit status 0.
# Usage (under on_xvfb.sh): pictavo_test.sh PROGRAM CLOSE-REQUEST SAMPLES-DIR OUTPUT-DIR
set -u

program=$1
close_request=$2
samples=$3
output=$4/e2e_pictavo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
timeout_seconds=20
window_name='^MDI Pictavo'
# shellcheck source=xdriver.sh
source "$(dirname "$0")/xdriver.sh"

# The viewer writes nothing to standard output in normal use.
expect_clean_exit() {
    expect_exit_zero "$1"
    [ -s "$stdout" ] && fail "$1: the program wrote to standard output"
    return 0
}

grey=808080
rings=$samples/colour-rings.gif
bubbles=$samples/translucent-bubbles.png

start_program menu "$bubbles" "$rings"
[ "${WIDTH}x$HEIGHT" = 701x701 ] || fail "the window is ${WIDTH}x$HEIGHT, not 701x701"
expect_title start "MDI Pictavo - colour-rings.gif"
top=$(client_top)
# Frames open with their corner at (30, 50) of the client area and the picture 5 pixels in.
left=35
image_top=$((top + 55))
checks=()
for point in "10 10" "320 240" "600 100" "100 400" "639 479"; do
    read -r x y <<<"$point"
    checks+=("$((left + x)) $((image_top + y)) $(pixel "$rings" "$x" "$y")")
done
expect_pixels rings-in-front "3 $((top + 5)) $grey" "${checks[@]}"

# The Window menu lists the frames by title below its five commands: colour-rings.gif,
# then translucent-bubbles.png. Open it with a click, walk down with the keys, choose.
xdotool mousemove $((X + 70)) $((Y + top / 2)) click 1
sleep 0.5
import -window root "$work/window-menu.png"
xdotool key Down Down Down Down Down Down Down Return
expect_title choose "MDI Pictavo - translucent-bubbles.png"
# The bubbles picture is clear at its corners, where it shows its checks: panel grey and
# the lighter grey, never the rings of the frame now behind it, nor black.
panel_checks="D8D8D8|E8E8E8"
expect_pixels bubbles-in-front "$((left + 2)) $((image_top + 2)) $panel_checks" \
    "$((left + 6)) $((image_top + 2)) $panel_checks" "$((left + 508)) $((image_top + 508)) $panel_checks"

xdotool key ctrl+q
expect_clean_exit ctrl-q

start_program close
expect_pixels empty "350 350 $grey" "3 $((top + 5)) $grey"
"$close_request" "$window" || fail "could not send the close request"
expect_clean_exit close-button

echo "PASS"
