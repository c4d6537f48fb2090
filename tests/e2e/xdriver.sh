# Shared by the end-to-end scripts: start a program on the virtual X display, find its
# window, poll screenshots for pixel colours, click, and wait for the program to end.
# A script sets program, window_name (a regular expression of its title), work (a scratch
# folder), output (where a failure's screenshots go) and timeout_seconds, then sources this.

pid=
window=
# The program's View settings live in the scratch folder: a person's own choices never change
# what it draws here.
export XDG_CONFIG_HOME=$work/config
# The program finds no session bus either. Without this, SDL's input-method set-up makes libdbus fork and run
# dbus-launch to start one; the child is forked while the viewer's decoding threads run, and
# under AddressSanitizer it can hang on an allocator lock before it runs anything, leaving the
# viewer waiting on it with no window, for good.
export DBUS_SESSION_BUS_ADDRESS=disabled:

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

# start_program NAME [ARGUMENT...]: starts the program and waits for its window; sets X, Y,
# WIDTH and HEIGHT to the window's geometry.
start_program() {
    local name=$1
    shift
    "$program" "$@" >"$work/$name.stdout" 2>"$work/$name.stderr" &
    pid=$!
    stdout=$work/$name.stdout
    stderr=$work/$name.stderr
    window=$(timeout "$timeout_seconds" xdotool search --sync --onlyvisible --name "$window_name" |
        head -n 1)
    [ -n "$window" ] || { where_it_waits; fail "$name: no window appeared"; }
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "window $window at $X,$Y size ${WIDTH}x$HEIGHT"
}

# where_it_waits: for a program that shows no window, says whether it still runs and, where
# gdb is installed, where the threads of it and of its children wait.
where_it_waits() {
    kill -0 "$pid" 2>/dev/null || { echo "the program has ended"; return; }
    echo "the program still runs"
    command -v gdb >/dev/null || return
    local process
    for process in "$pid" $(pgrep -P "$pid"); do
        echo "process $process: $(tr '\0' ' ' </proc/"$process"/cmdline)"
        gdb -batch -p "$process" -ex "thread apply all bt" 2>/dev/null | grep -E '^(Thread|#)'
    done
}

# expect_title STEP TITLE: polls until the window has that title.
expect_title() {
    local deadline=$((SECONDS + timeout_seconds)) title
    while :; do
        title=$(xdotool getwindowname "$window")
        [ "$title" = "$2" ] && return
        ((SECONDS < deadline)) || fail "$1: the title is \"$title\", not \"$2\""
        sleep 0.1
    done
}

# client_top: the first row of the MDI client area (its grey, 808080) below the menu bar, at
# the left edge that no frame covers.
client_top() {
    local shot=$work/top.png y
    import -window root "$shot"
    for ((y = 0; y < 60; y++)); do
        [ "$(pixel "$shot" $((X + 3)) $((Y + y)))" = 808080 ] && echo "$y" && return
    done
    fail "no client area below the menu bar"
}

# The colour of a pixel of a screenshot as RRGGBB.
pixel() {
    convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | tail -n 1 |
        grep -o '#[0-9A-Fa-f]\{6\}' | tr -d '#' | tr 'a-f' 'A-F'
}

# expect_pixels STEP "X Y RRGGBB|RRGGBB..."...: polls screenshots until every pixel (window
# coordinates) has one of its colours.
expect_pixels() {
    local step=$1 deadline=$((SECONDS + timeout_seconds)) shot wrong check x y want got
    shift
    shot=$work/$step.png
    while :; do
        import -window root "$shot"
        wrong=
        for check in "$@"; do
            read -r x y want <<<"$check"
            got=$(pixel "$shot" $((X + x)) $((Y + y)))
            [[ "|$want|" == *"|$got|"* ]] || wrong+=" ($x,$y) is $got, not $want;"
        done
        [ -z "$wrong" ] && return
        ((SECONDS < deadline)) || fail "$step:$wrong"
        sleep 0.1
    done
}

# wait_for_exit STEP: waits for the program to end; sets status to its exit status.
wait_for_exit() {
    local deadline=$((SECONDS + timeout_seconds))
    while kill -0 "$pid" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "$1: the program did not exit"
        sleep 0.05
    done
    wait "$pid"
    status=$?
    pid=
    expect_no_sanitizer_report "$1"
}

# expect_no_sanitizer_report STEP: fails on any sanitizer report in the program's standard
# error. The exit status alone does not tell: a report made while the process exits can be
# cut short and leave it 0.
expect_no_sanitizer_report() {
    local report
    report=$(grep -m 1 -E 'ERROR: AddressSanitizer|runtime error:|WARNING: ThreadSanitizer|ERROR: LeakSanitizer' \
        "$stderr")
    [ -z "$report" ] || fail "$1: a sanitizer reported: $report"
}

# expect_exit_zero STEP: waits for the program to end and checks its exit status.
expect_exit_zero() {
    wait_for_exit "$1"
    [ "$status" -eq 0 ] || fail "$1: exit status $status"
}

click_at() {  # click_at X Y BUTTON (window coordinates)
    xdotool mousemove $((X + $1)) $((Y + $2)) click "$3"
}
