#!/usr/bin/env bash
# Drives e2e_window on a virtual X display, as a user would: waits for its window, reads
# the colours of its views from screenshots, clicks and types into it with xdotool, resizes
# it, and checks that Ctrl+Q and the close button each end it with exit status 0.
# Usage (under on_xvfb.sh): e2e_window_test.sh PROGRAM CLOSE-REQUEST OUTPUT-DIR
set -u

program=$1
close_request=$2
output=$3/e2e_window
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
timeout_seconds=15
window_name='^e2e-window$'
# shellcheck source=xdriver.sh
source "$(dirname "$0")/xdriver.sh"

# expect_line STEP LINE: waits until the program has written exactly that line.
expect_line() {
    local deadline=$((SECONDS + timeout_seconds))
    until grep -qxF -- "$2" "$stdout"; do
        ((SECONDS < deadline)) || fail "$1: the program did not write \"$2\""
        sleep 0.1
    done
}

grey=808080 red=C80000 yellow=F0DC00 blue=0000C8 cyan=00C8C8 green=00A000 magenta=C800C8
black=000000

start_program input
[ "${WIDTH}x$HEIGHT" = 400x200 ] || fail "the window is ${WIDTH}x$HEIGHT, not 400x200"
expect_pixels initial "5 5 $grey" "100 100 $red" "220 20 $blue" "300 100 $green"

# The mark is a 5x5 square around the click, so its edges show the coordinates exactly.
click_at 60 70 1
expect_line left-click "mouse-down view=left where=50,60 buttons=1 clicks=1 modifiers=0x0"
expect_pixels left-click "60 70 $black" "58 68 $black" "62 72 $black" "57 70 $yellow" \
    "63 70 $yellow" "60 73 $yellow" "100 150 $yellow" "220 20 $blue" "300 100 $green"

click_at 280 90 1
expect_line inner-click "mouse-down view=inner where=30,40 buttons=1 clicks=1 modifiers=0x0"
expect_pixels inner-click "280 90 $black" "300 130 $magenta" "220 20 $blue" "100 150 $yellow"

click_at 220 180 3
expect_line right-click "mouse-down view=right where=10,170 buttons=2 clicks=1 modifiers=0x0"
expect_pixels right-click "220 180 $black" "230 20 $cyan" "300 130 $magenta"

xdotool mousemove $((X + 150)) $((Y + 150)) click --repeat 2 --delay 100 1
expect_line double-click "mouse-down view=left where=140,140 buttons=1 clicks=2 modifiers=0x0"

xdotool mousemove $((X + 30)) $((Y + 170)) keydown shift click 1 keyup shift
expect_line shift-click "mouse-down view=left where=20,160 buttons=1 clicks=1 modifiers=0x1"

xdotool type a
expect_line text-key "key-down view=left bytes=61 modifiers=0x0"
xdotool key Escape
expect_line escape-key "key-down view=left bytes=1b modifiers=0x0"
xdotool key Left
expect_line arrow-key "key-down view=left bytes=1c modifiers=0x0"

# Button 5 is the wheel turned towards the user: scrolling down, a positive delta.
xdotool mousemove $((X + 300)) $((Y + 100)) click 5
expect_line wheel-down "wheel view=inner delta=0,1"
xdotool click 4
expect_line wheel-up "wheel view=inner delta=0,-1"

# The background follows the window's size, so the new area shows its colour.
xdotool windowsize "$window" 600 300
expect_line resize "window-resized size=599x299"
expect_pixels resize "550 250 $grey" "5 295 $grey" "100 150 $yellow" "300 130 $magenta"

xdotool key ctrl+q
expect_line ctrl-q "quit-requested"
expect_exit_zero ctrl-q

start_program close
expect_pixels close-initial "100 100 $red" "300 100 $green"
"$close_request" "$window" || fail "could not send the close request"
expect_line close-button "quit-requested"
expect_exit_zero close-button

echo "PASS"
