#!/usr/bin/env bash
# Drives the real pictavo program on a virtual X display: starts it with two sample
# pictures, checks the front picture's pixels on screen against the file, opens the Window
# menu and chooses the frame behind, checks that it came to the front, and checks that
# Ctrl+Q and the close button each end the program with exit status 0.
# Usage (inside xvfb-run): pictavo_test.sh PROGRAM CLOSE-REQUEST SAMPLES-DIR OUTPUT-DIR
set -u

program=$1
close_request=$2
samples=$3
output=$4/e2e_pictavo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
timeout_seconds=20
pid=
window=

fail() {
    echo "FAIL: $*"
    [ -n "${stdout:-}" ] && echo "the program wrote:" && cat "$stdout" "$stderr"
    rm -rf "$output"
    mkdir -p "$output"
    cp "$work"/* "$output"/ 2>/dev/null
    echo "screenshots and the program's output are in $output"
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    exit 1
}

start_program() {  # start_program NAME [FILE...]
    local name=$1
    shift
    "$program" "$@" >"$work/$name.stdout" 2>"$work/$name.stderr" &
    pid=$!
    stdout=$work/$name.stdout
    stderr=$work/$name.stderr
    window=$(timeout "$timeout_seconds" xdotool search --sync --onlyvisible --name '^MDI Pictavo' |
        head -n 1)
    [ -n "$window" ] || fail "$name: no window appeared"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "window $window at $X,$Y size ${WIDTH}x$HEIGHT"
}

# The colour of a pixel of a picture as RRGGBB.
pixel() {
    convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | tail -n 1 |
        grep -o '#[0-9A-Fa-f]\{6\}' | tr -d '#' | tr 'a-f' 'A-F'
}

# expect_pixels STEP "X Y RRGGBB|RRGGBB..."...: polls screenshots until every pixel (window
# coordinates) has one of its colours.
expect_pixels() {
    local step=$1 deadline=$((SECONDS + timeout_seconds)) shot wrong spec x y want got
    shift
    shot=$work/$step.png
    while :; do
        import -window root "$shot"
        wrong=
        for spec in "$@"; do
            read -r x y want <<<"$spec"
            got=$(pixel "$shot" $((X + x)) $((Y + y)))
            [[ "|$want|" == *"|$got|"* ]] || wrong+=" ($x,$y) is $got, not $want;"
        done
        [ -z "$wrong" ] && return
        ((SECONDS < deadline)) || fail "$step:$wrong"
        sleep 0.1
    done
}

expect_title() {
    local deadline=$((SECONDS + timeout_seconds)) title
    while :; do
        title=$(xdotool getwindowname "$window")
        [ "$title" = "$2" ] && return
        ((SECONDS < deadline)) || fail "$1: the title is \"$title\", not \"$2\""
        sleep 0.1
    done
}

expect_exit_zero() {
    local deadline=$((SECONDS + timeout_seconds)) status
    while kill -0 "$pid" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "$1: the program did not exit"
        sleep 0.1
    done
    wait "$pid"
    status=$?
    pid=
    [ "$status" -eq 0 ] || fail "$1: exit status $status"
    [ -s "$stdout" ] && fail "$1: the program wrote to standard output"
    return 0
}

# The first row of the client area (its grey, 808080) below the menu bar, at the left edge
# that no frame covers.
client_top() {
    local shot=$work/top.png y
    import -window root "$shot"
    for ((y = 0; y < 60; y++)); do
        [ "$(pixel "$shot" $((X + 3)) $((Y + y)))" = 808080 ] && echo "$y" && return
    done
    fail "no client area below the menu bar"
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

# The Window menu lists the frames by title below the three commands: colour-rings.gif,
# then translucent-bubbles.png. Open it with a click, walk down with the keys, choose.
xdotool mousemove $((X + 70)) $((Y + top / 2)) click 1
sleep 0.5
import -window root "$work/window-menu.png"
xdotool key Down Down Down Down Down Return
expect_title choose "MDI Pictavo - translucent-bubbles.png"
# The bubbles picture is clear at its corners, where it shows its checks: panel grey and
# the lighter grey, never the rings of the frame now behind it, nor black.
panel_checks="D8D8D8|E8E8E8"
expect_pixels bubbles-in-front "$((left + 2)) $((image_top + 2)) $panel_checks" \
    "$((left + 6)) $((image_top + 2)) $panel_checks" "$((left + 508)) $((image_top + 508)) $panel_checks"

xdotool key ctrl+q
expect_exit_zero ctrl-q

start_program close
expect_pixels empty "350 350 $grey" "3 $((top + 5)) $grey"
"$close_request" "$window" || fail "could not send the close request"
expect_exit_zero close-button

echo "PASS"
