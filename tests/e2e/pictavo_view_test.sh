#!/usr/bin/env bash
# The real pictavo program's View menu from the keyboard on a bare X server (no window
# manager): F11 makes the window cover the screen and F11 or Escape brings it back; View ▸
# Keep proportions, chosen with F10 and the arrows, is written to the settings file under
# XDG_CONFIG_HOME (xdriver.sh's scratch folder), letterboxes the pictures of a tiled arrangement, and holds again at the
# next start.
# Usage (inside xvfb-run): pictavo_view_test.sh PROGRAM SAMPLES-DIR OUTPUT-DIR
set -u

program=$1
samples=$2
output=$3/e2e_pictavo_view
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
timeout_seconds=60
window_name='^MDI Pictavo'
# shellcheck source=xdriver.sh
source "$(dirname "$0")/xdriver.sh"

# expect_geometry STEP X Y WIDTH HEIGHT: polls until the window lies there.
expect_geometry() {
    local deadline=$((SECONDS + timeout_seconds)) now
    while :; do
        now=$(xdotool getwindowgeometry --shell "$window" | tr '\n' ' ')
        [[ "$now" == *"X=$2 Y=$3 WIDTH=$4 HEIGHT=$5 "* ]] && return
        ((SECONDS < deadline)) || fail "$1: the window is at $now, not $2,$3 $4x$5"
        sleep 0.1
    done
}

# expect_settings STEP LINE: polls until the settings file holds that line.
expect_settings() {
    local deadline=$((SECONDS + timeout_seconds)) file=$XDG_CONFIG_HOME/pictavo/view.conf
    while ! grep -qx "$2" "$file" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "$1: $file does not say $2"
        sleep 0.1
    done
}

# expect_letterboxed STEP TOP: the left frame of two tiled side by side shows its landscape
# picture as wide as the frame and no higher than its proportions make it: grey (the
# letterbox) above it, the picture itself in the middle.
expect_letterboxed() {
    local top=$2 middle
    middle=$(((HEIGHT + top) / 2))
    expect_pixels "$1" "120 $((top + 60)) 808080" "120 $((top + 80)) 808080"
    local shot=$work/$1.png
    [ "$(pixel "$shot" $((X + 120)) $((Y + middle)))" != 808080 ] ||
        fail "$1: no picture in the middle of the frame"
}

tile_vertically() {
    # Window ▸ Tile vertical: the third item.
    xdotool key --window "$window" F10 Right Down Down Return
}

start_program view "$samples/colour-rings.gif" "$samples/sunset-gradient.png"
xdotool mousemove 1279 1023
# Found before the frames are tiled over the client area's left edge.
top=$(client_top)
x0=$X y0=$Y width0=$WIDTH height0=$HEIGHT

xdotool key --window "$window" F11
expect_geometry f11 0 0 1280 1024
xdotool key --window "$window" Escape
expect_geometry escape "$x0" "$y0" "$width0" "$height0"
xdotool key --window "$window" F11
expect_geometry f11-again 0 0 1280 1024
xdotool key --window "$window" F11
expect_geometry f11-back "$x0" "$y0" "$width0" "$height0"

expect_title loaded "MDI Pictavo - sunset-gradient.png"
# View ▸ Keep proportions: the seventh item.
xdotool key --window "$window" F10 Right Right Down Down Down Down Down Down Return
expect_settings keep-proportions keep-proportions=true
tile_vertically
expect_letterboxed tiled "$top"

xdotool key ctrl+q
expect_exit_zero quit
start_program again "$samples/colour-rings.gif" "$samples/sunset-gradient.png"
# Tiled only once both frames are in: with none yet, Tile is disabled and the keys do nothing.
expect_title again-loaded "MDI Pictavo - sunset-gradient.png"
tile_vertically
expect_letterboxed tiled-at-the-next-start "$top"
xdotool key ctrl+q
expect_exit_zero quit-again
[ -s "$stdout" ] && fail "quit-again: the program wrote to standard output"

echo "PASS"
