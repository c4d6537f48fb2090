#!/usr/bin/env bash
# Handles the viewer's frames with the mouse and the keyboard as a person does, on a virtual
# X display: drags a frame by its title bar, resizes it by its corner, minimizes it with a
# double click and brings it back from the Window menu, maximizes it and restores it with
# the restore button, closes it by its close box, then switches frames with Ctrl+Tab and
# Ctrl+F6, and closes one with Ctrl+W. After each step it reads the screen back.
# Usage (under on_xvfb.sh): pictavo_frames_test.sh PROGRAM SAMPLES-DIR OUTPUT-DIR
set -u

program=$1
samples=$2
output=$3/e2e_pictavo_frames
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
timeout_seconds=20
window_name='^MDI Pictavo'
# shellcheck source=xdriver.sh
source "$(dirname "$0")/xdriver.sh"

grey=808080
yellow=FFCB00

# expect_not_pixel STEP "X Y RRGGBB": polls screenshots until that pixel has another colour.
expect_not_pixel() {
    local deadline=$((SECONDS + timeout_seconds)) x y colour
    read -r x y colour <<<"$2"
    while [ "$(pixel "$(shoot "$1")" $((X + x)) $((Y + y)))" = "$colour" ]; do
        ((SECONDS < deadline)) || fail "$1: ($x,$y) is still $colour"
        sleep 0.1
    done
}

shoot() {
    import -window root "$work/$1.png"
    echo "$work/$1.png"
}

# first_row_of COLOUR X FROM TO: the first window row in [FROM, TO] whose pixel at column X
# has COLOUR, or nothing.
first_row_of() {
    local shot y
    shot=$(shoot scan)
    for ((y = $3; y <= $4; y++)); do
        [ "$(pixel "$shot" $((X + $2)) $((Y + y)))" = "$1" ] && echo "$y" && return
    done
}

# last_column_of COLOUR Y FROM: the last column of the run of COLOUR that starts at FROM on
# window row Y.
last_column_of() {
    local shot x
    shot=$(shoot scan)
    for ((x = $3; x < WIDTH; x++)); do
        [ "$(pixel "$shot" $((X + x)) $((Y + $2)))" = "$1" ] || break
    done
    echo $((x - 1))
}

press_at() { xdotool mousemove $((X + $1)) $((Y + $2)) mousedown 1; sleep 0.2; }
move_to() { xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.2; }
release() { xdotool mouseup 1; sleep 0.3; }
drag() {  # drag FROM-X FROM-Y TO-X TO-Y, in a few steps as a hand does
    local i
    press_at "$1" "$2"
    for i in 1 2 3 4; do
        move_to $(($1 + ($3 - $1) * i / 4)) $(($2 + ($4 - $2) * i / 4))
    done
    release
}

rings=$samples/colour-rings.gif
sunset=$samples/sunset-gradient.png
bubbles=$samples/translucent-bubbles.png

start_program frames "$bubbles" "$sunset" "$rings"
expect_title start "MDI Pictavo - colour-rings.gif"
top=$(client_top)
# New frames lie at (30, 50) of the client area; the title bar sits on the frame's top row,
# its background showing between the close box and the title text.
title_row=$(first_row_of $yellow 55 $((top + 20)) $((top + 50)))
[ -n "$title_row" ] || fail "no title bar above the front frame"
title_top=$((title_row - 2))
title_right=$(($(last_column_of $yellow $title_row 55) + 2))
echo "title bar from row $title_top, right edge at column $title_right"
frame_top=$((top + 50))

# Drag the title bar by (-20, 40): the frame follows, with its title bar on its top row, and
# the sunset frame behind shows where the front frame was.
drag 80 $((title_top + 8)) 60 $((title_top + 48))
title_top=$((title_top + 40))
title_right=$((title_right - 20))
frame_top=$((frame_top + 40))
frame_left=10
expect_pixels dragged "35 $((title_top + 2)) $yellow" \
    "$((frame_left + 5 + 10)) $((frame_top + 5 + 10)) $(pixel "$rings" 10 10)" \
    "$((30 + 5 + 630)) $((top + 55 + 10)) $(pixel "$sunset" 630 10)"

# Resize by the bottom-right corner (the frame is 650 x 490), up and left: the area it
# leaves shows the sunset frame behind.
corner_x=$((frame_left + 649 - 3)) corner_y=$((frame_top + 489 - 3))
drag $corner_x $corner_y $((corner_x - 300)) $((corner_y - 200))
expect_pixels resized "$((corner_x - 20)) $((corner_y - 60)) $(pixel "$sunset" \
    $((corner_x - 20 - 35)) $((corner_y - 60 - top - 55)))"

# A double click on the title minimizes the frame: the sunset becomes the active frame.
xdotool mousemove $((X + 120)) $((Y + title_top + 8)) click --repeat 2 --delay 80 1
expect_title minimized "MDI Pictavo - sunset-gradient.png"
# The Window menu brings it back: the list follows the commands, sorted by title.
xdotool mousemove $((X + 70)) $((Y + top / 2)) click 1
sleep 0.5
shoot window-menu >/dev/null
xdotool key Down Down Down Down Down Down Return
expect_title restored-from-menu "MDI Pictavo - colour-rings.gif"

# The maximize box at the title bar's right end: the picture fills the client area and the
# restore button stands at the right end of the menu bar.
xdotool mousemove $((X + title_right - 10)) $((Y + title_top + 10)) click 1
expect_pixels maximized "$((702 - top)) 1 $yellow"
expect_not_pixel maximized "3 $((top + 3)) $grey"
xdotool mousemove $((X + WIDTH - top / 2 - 1)) $((Y + top / 2)) click 1
expect_pixels restored "3 $((top + 5)) $grey"

# The close box closes the frame.
xdotool mousemove $((X + frame_left + 10)) $((Y + title_top + 10)) click 1
expect_title closed "MDI Pictavo - sunset-gradient.png"

# Ctrl+Tab and Ctrl+F6 go to the next frame by title, with Shift to the previous one; Ctrl+W
# closes the active one.
xdotool key ctrl+Tab
expect_title ctrl-tab "MDI Pictavo - translucent-bubbles.png"
xdotool key ctrl+shift+F6
expect_title ctrl-shift-f6 "MDI Pictavo - sunset-gradient.png"
xdotool key ctrl+F6
expect_title ctrl-f6 "MDI Pictavo - translucent-bubbles.png"
xdotool key ctrl+w
expect_title ctrl-w "MDI Pictavo - sunset-gradient.png"

xdotool key ctrl+q
expect_exit_zero ctrl-q
echo "PASS"
