#!/usr/bin/env bash
# Ends the real pictavo program on a virtual X display the ways a person does and checks
# that it goes promptly and cleanly: Ctrl+Q with a thousand pictures open, whose frames the
# window is still tearing down when the application quits, and Ctrl+Q while the File menu is
# open, which closes the menu and quits.
# Usage (under on_xvfb.sh): pictavo_exit_test.sh PROGRAM OUTPUT-DIR
set -u

program=$1
output=$2/e2e_pictavo_exit
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
timeout_seconds=60
window_name='^MDI Pictavo'
# shellcheck source=xdriver.sh
source "$(dirname "$0")/xdriver.sh"

# From the key press to the end of the process, sanitizer builds included.
prompt_exit_ms=1500

now_ms() {
    echo $(($(date +%s%N) / 1000000))
}

# expect_prompt_clean_exit STEP START-MS: exit status 0, nothing on standard output, and
# gone within prompt_exit_ms of START-MS.
expect_prompt_clean_exit() {
    local took
    expect_exit_zero "$1"
    took=$(($(now_ms) - $2))
    ((took <= prompt_exit_ms)) || fail "$1: the program took $took ms to exit"
    [ -s "$stdout" ] && fail "$1: the program wrote to standard output"
    echo "$1: exited $took ms after the key"
}

# The share (0 to 1) of a screenshot's rectangle, in window coordinates, that has a colour.
share_of() {  # share_of SHOT X Y WIDTH HEIGHT RRGGBB
    convert "$1" -crop "$4x$5+$((X + $2))+$((Y + $3))" +repage -fill black +opaque "#$6" \
        -fill white -opaque "#$6" -format '%[fx:mean]' info:
}

pictures=$work/pictures
mkdir "$pictures"
convert -size 16x12 xc:'#3070C0' "$pictures/seed.png" || fail "ImageMagick cannot write a PNG"
for ((i = 1; i <= 1000; i++)); do
    cp "$pictures/seed.png" "$pictures/$(printf 'p%04d.png' "$i")"
done
rm "$pictures/seed.png"

start_program thousand "$pictures"/p*.png
expect_title thousand-loaded "MDI Pictavo - p1000.png"
pressed=$(now_ms)
# Typed to the focus, not sent to the window: sent, its releases fail once the window is gone
# and leave Ctrl and Q held on the server, which the next program then finds pressed.
xdotool key ctrl+q
expect_prompt_clean_exit thousand-ctrl-q "$pressed"

menu_grey=D8D8D8
start_program menu
shot=$work/closed-menu.png
import -window root "$shot"
[ "$(share_of "$shot" 0 30 80 40 $menu_grey)" = 0 ] || fail "menu-closed: a menu shows already"
xdotool mousemove $((X + 15)) $((Y + 8)) click 1
deadline=$((SECONDS + timeout_seconds))
while :; do
    shot=$work/open-menu.png
    import -window root "$shot"
    share=$(share_of "$shot" 0 30 80 40 $menu_grey)
    [[ "$share" == 0.[5-9]* || "$share" == 1 ]] && break
    ((SECONDS < deadline)) || fail "menu-open: the File menu did not open (grey share $share)"
    sleep 0.1
done
pressed=$(now_ms)
xdotool key ctrl+q
expect_prompt_clean_exit menu-ctrl-q "$pressed"

echo "PASS"
