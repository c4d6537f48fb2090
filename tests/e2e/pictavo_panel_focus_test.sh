#!/usr/bin/env bash
# The keys reach the real pictavo program's main window again as soon as its Open panel is
# closed, on a bare X server where no window manager hands the focus back: Ctrl+O opens the
# panel, Escape (typed to whatever has the focus) closes it, and Ctrl+Q, typed the same way,
# ends the program with status 0.
# Usage (under on_xvfb.sh): pictavo_panel_focus_test.sh PROGRAM OUTPUT-DIR
set -u

program=$1
output=$2/e2e_pictavo_panel_focus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
timeout_seconds=60
window_name='^MDI Pictavo'
# shellcheck source=xdriver.sh
source "$(dirname "$0")/xdriver.sh"

# expect_focus STEP WINDOW: polls until the X input focus is on WINDOW.
expect_focus() {
    local deadline=$((SECONDS + timeout_seconds)) focus
    while :; do
        focus=$(xdotool getwindowfocus -f 2>/dev/null)
        [ "$focus" = "$2" ] && return
        ((SECONDS < deadline)) || fail "$1: the focus is on window $focus, not $2"
        sleep 0.1
    done
}

start_program panel
# The pointer rests where no window is, so that no key reaches a window by being under it.
xdotool mousemove 1279 1023
xdotool key --window "$window" ctrl+o
panel=$(timeout "$timeout_seconds" xdotool search --sync --onlyvisible --name '^Open$' | head -n 1)
[ -n "$panel" ] || fail "ctrl-o: the Open panel did not appear"
expect_focus panel-shown "$panel"

# Without --window, xdotool types to the window that has the focus.
xdotool key Escape
expect_focus panel-cancelled "$window"
xdotool key ctrl+q
expect_exit_zero ctrl-q-after-panel
[ -s "$stdout" ] && fail "ctrl-q-after-panel: the program wrote to standard output"

echo "PASS"
