#!/usr/bin/env bash
# From start to the picture on screen: pictavo against feh, side by side on one virtual X
# display, on a 4000 x 3000 JPEG and an 800 x 600 PNG. Each run is timed by time-to-pixel,
# which starts the program and polls the screen until a pixel of the picture (at (300, 200)
# of the picture) shows its colour, as ImageMagick decodes the file. The programs take
# turns at going first; the medians give the ratio pictavo / feh (goal <= 1). Beside them
# runs sdl-first-frame, which only starts SDL and presents one window of the picture's colour
# where pictavo's window goes: the floor of any program on the kit's SDL backend.
# Usage: bench/feh_compare.sh BUILD-DIR [ROUNDS]   (starts Xvfb itself when there is no DISPLAY)
set -euo pipefail

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
build=$(realpath "$1")
rounds=${2:-7}
here=$(dirname "$(realpath "$0")")
pictavo=$build/app/pictavo
timer=$build/bench/time-to-pixel
floor=$build/bench/sdl-first-frame
command -v feh >/dev/null || { echo "feh is not installed (apt-get install feh)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

large=$here/../samples/large-meadow-4000x3000.jpg
medium=$work/medium-800x600.png
convert "$here/../samples/sunset-gradient.png" -resize '800x600!' "$medium"
probe_x=300 probe_y=200

colour_at() {  # colour_at FILE X Y: RRGGBB
    convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | tail -n 1 |
        grep -o '#[0-9A-Fa-f]\{6\}' | tr -d '#'
}

# Where pictavo's first picture starts on screen: the window's corner, the client area
# below the menu bar (its first grey row), and the frame's corner (30, 50) plus its border.
"$pictavo" >/dev/null 2>&1 &
calibration=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^MDI Pictavo' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
sleep 0.5
import -window root "$work/calibration.png"
kill "$calibration"
wait "$calibration" 2>/dev/null || true
client_top=
for ((y = 0; y < 60; y++)); do
    if [ "$(colour_at "$work/calibration.png" $((X + 3)) $((Y + y)))" = 808080 ]; then
        client_top=$y
        break
    fi
done
[ -n "$client_top" ] || { echo "cannot find pictavo's client area"; exit 1; }
pictavo_x=$((X + 35 + probe_x)) pictavo_y=$((Y + client_top + 55 + probe_y))

# One timed start: time_run PROGRAM-NAME FILE; feh shows the picture unscaled at its
# window's corner, placed at the screen's corner.
time_run() {
    local colour
    colour=$(colour_at "$2" $probe_x $probe_y)
    case $1 in
        pictavo) "$timer" $pictavo_x $pictavo_y "$colour" 8 30 "$pictavo" "$2" ;;
        floor) "$timer" $pictavo_x $pictavo_y "$colour" 8 30 "$floor" "$colour" ;;
        *) "$timer" $probe_x $probe_y "$colour" 8 30 "$(command -v feh)" --geometry +0+0 "$2" ;;
    esac
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

compare() {  # compare LABEL FILE
    local label=$1 file=$2 round i program programs=(pictavo feh floor)
    local -A times=()
    for program in "${programs[@]}"; do time_run "$program" "$file" >/dev/null; done
    for ((round = 0; round < rounds; round++)); do
        # Each program goes first, second and last in turn.
        for ((i = 0; i < 3; i++)); do
            program=${programs[(round + i) % 3]}
            times[$program]+="$(time_run "$program" "$file") "
        done
    done
    local p f b
    p=$(printf '%s\n' ${times[pictavo]} | median)
    f=$(printf '%s\n' ${times[feh]} | median)
    b=$(printf '%s\n' ${times[floor]} | median)
    echo "$label: pictavo ${p} s, feh ${f} s, pictavo / feh = $(ratio "$p" "$f")" \
        "(goal <= 1; medians of $rounds runs each)"
    echo "$label: bare SDL first frame ${b} s, floor / feh = $(ratio "$b" "$f")"
}

compare "4000 x 3000 JPEG" "$large"
compare "800 x 600 PNG" "$medium"
