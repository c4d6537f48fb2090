#!/usr/bin/env bash
# From start to the picture on screen, and the peak memory with it open: pictavo against feh,
# side by side on one virtual X display, on photographs with real detail (ImageMagick's plasma
# with noise, quality 90): 12 MP and 24 MP, full HD, the 12 MP one tagged EXIF orientation 6
# (the same compressed data, turned when shown), a 3000 x 2000 PNG with alpha and an 800 x 600
# PNG. Each start is timed by time-to-pixel, which starts the program and polls the screen
# until a pixel of the picture (at (300, 200) of the upright picture) shows its colour, as
# ImageMagick decodes the file.
#
# Every start is timed in two conditions: warm, right after a start of the same program, and
# cold, after 3 s of idling, when the kernel has let go of what the last start touched. The
# programs take turns at going first; the medians give the ratio pictavo / feh. Beside them,
# for the 800 x 600 PNG, runs sdl-first-frame, which only starts SDL and presents one window
# of the picture's colour where pictavo's goes: the floor of any program on the kit's SDL
# backend, and bare-png-decode, libpng alone decoding the file in a fresh process into the
# kit's pixel memory; that PNG is judged against the two together. The peak memory is that of starts held 1 s after the picture shows (medians of 3).
# The photographs are made once into PICTAVO_BENCH_PHOTOS (default $TMPDIR/pictavo-bench-photos).
# Usage: bench/feh_compare.sh BUILD-DIR [ROUNDS]   (starts Xvfb itself when there is no DISPLAY)
# With PICTAVO_BENCH_ONLY=TEXT only the pictures whose label holds TEXT are compared.
set -euo pipefail

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
build=$(realpath "$1")
rounds=${2:-5}
here=$(dirname "$(realpath "$0")")
pictavo=$build/app/pictavo
timer=$build/bench/time-to-pixel
floor=$build/bench/sdl-first-frame
png_decoder=$build/bench/bare-png-decode
command -v feh >/dev/null || { echo "feh is not installed (apt-get install feh)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
photos=${PICTAVO_BENCH_PHOTOS:-${TMPDIR:-/tmp}/pictavo-bench-photos}
mkdir -p "$photos"

photo() {  # photo FILE WIDTH HEIGHT SEED
    [ -s "$1" ] || convert -size "$2x$3" -seed "$4" plasma:fractal -attenuate 0.3 \
        +noise Gaussian -quality 90 "$1"
}
photo "$photos/plasma-0.jpg" 4000 3000 0
photo "$photos/plasma-24mp.jpg" 6000 4000 20
photo "$photos/plasma-fhd.jpg" 1920 1080 21
# The 12 MP photograph with an EXIF block saying "turn clockwise" after its JFIF segment.
exif6=$photos/plasma-0-exif6.jpg
[ -s "$exif6" ] || python3 - "$photos/plasma-0.jpg" "$exif6" <<'EOF'
import struct, sys
jpeg = open(sys.argv[1], 'rb').read()
tiff = b'II*\x00' + struct.pack('<IH', 8, 1) + struct.pack('<HHII', 0x112, 3, 1, 6) + b'\0' * 4
app1 = b'\xff\xe1' + struct.pack('>H', 2 + 6 + len(tiff)) + b'Exif\0\0' + tiff
after = 2 + 2 + struct.unpack('>H', jpeg[4:6])[0] if jpeg[2:4] == b'\xff\xe0' else 2
open(sys.argv[2], 'wb').write(jpeg[:after] + app1 + jpeg[after:])
EOF
alpha=$photos/plasma-alpha-3000x2000.png
[ -s "$alpha" ] || convert -size 3000x2000 -seed 22 plasma:fractal -attenuate 0.3 +noise Gaussian \
    \( -size 3000x2000 xc:white -fill gray50 -draw 'rectangle 2200,0 2999,1999' \) \
    -alpha off -compose CopyOpacity -composite "PNG32:$alpha"
medium=$work/medium-800x600.png
convert "$here/../samples/sunset-gradient.png" -resize '800x600!' "$medium"
probe_x=300 probe_y=200

colour_at() {  # colour_at FILE X Y: RRGGBB of the upright picture
    convert "$1" -auto-orient -crop "1x1+$2+$3" +repage -depth 8 txt:- | tail -n 1 |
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

# One timed start: time_run PROGRAM-NAME FILE COLOUR [--hold SECONDS]; feh shows the picture
# unscaled at its window's corner, placed at the screen's corner.
time_run() {
    local program=$1 file=$2 colour=$3
    shift 3
    case $program in
        pictavo) "$timer" "$@" $pictavo_x $pictavo_y "$colour" 8 30 "$pictavo" "$file" ;;
        floor) "$timer" "$@" $pictavo_x $pictavo_y "$colour" 8 30 "$floor" "$colour" ;;
        decode) "$png_decoder" "$file" ;;
        *) "$timer" "$@" $probe_x $probe_y "$colour" 8 30 "$(command -v feh)" --geometry +0+0 \
            "$file" ;;
    esac
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

megabytes() { awk -v b="$1" 'BEGIN { printf "%.1f MB", b / 1e6 }'; }

compare() {  # compare LABEL FILE GOAL PROGRAM...
    local label=$1 file=$2 goal=$3 round i program condition colour
    shift 3
    [[ $label == *"${PICTAVO_BENCH_ONLY:-}"* ]] || return 0
    local programs=("$@")
    local -A times=()
    colour=$(colour_at "$file" $probe_x $probe_y)
    for condition in warm cold; do
        for program in "${programs[@]}"; do time_run "$program" "$file" "$colour" >/dev/null; done
        for ((round = 0; round < rounds; round++)); do
            # Each program goes first in turn.
            for ((i = 0; i < ${#programs[@]}; i++)); do
                program=${programs[(round + i) % ${#programs[@]}]}
                [ $condition = cold ] && sleep 3
                times[$condition.$program]+="$(time_run "$program" "$file" "$colour") "
            done
        done
        local -A m=()
        for program in "${programs[@]}"; do
            m[$program]=$(printf '%s\n' ${times[$condition.$program]} | median)
        done
        if [ -n "${m[floor]:-}" ]; then
            local base
            base=$(awk -v a="${m[floor]}" -v b="${m[decode]}" 'BEGIN { printf "%.4f", a + b }')
            echo "$label, $condition: pictavo ${m[pictavo]} s, bare SDL first frame ${m[floor]} s" \
                "+ bare libpng decode ${m[decode]} s = ${base} s," \
                "pictavo / that = $(ratio "${m[pictavo]}" "$base") (goal <= $goal; medians of $rounds)"
            echo "$label, $condition: pictavo ${m[pictavo]} s, feh ${m[feh]} s," \
                "pictavo / feh = $(ratio "${m[pictavo]}" "${m[feh]}") (not judged; medians of $rounds)"
        else
            echo "$label, $condition: pictavo ${m[pictavo]} s, feh ${m[feh]} s," \
                "pictavo / feh = $(ratio "${m[pictavo]}" "${m[feh]}") (goal <= $goal; medians of $rounds)"
        fi
    done
    local -A peaks=()
    for ((round = 0; round < 3; round++)); do
        for program in pictavo feh; do
            peaks[$program]+="$(time_run "$program" "$file" "$colour" --hold 1 | cut -d' ' -f2) "
        done
    done
    local pm fm
    pm=$(printf '%s\n' ${peaks[pictavo]} | median)
    fm=$(printf '%s\n' ${peaks[feh]} | median)
    echo "$label: peak memory pictavo $(megabytes "$pm"), feh $(megabytes "$fm")," \
        "pictavo / feh = $(ratio "$pm" "$fm") (goal <= 1.05)"
}

compare "12 MP JPEG" "$photos/plasma-0.jpg" 0.8 pictavo feh
compare "12 MP JPEG, EXIF orientation 6" "$exif6" 0.8 pictavo feh
compare "24 MP JPEG" "$photos/plasma-24mp.jpg" 0.8 pictavo feh
compare "1920 x 1080 JPEG" "$photos/plasma-fhd.jpg" 1.0 pictavo feh
compare "3000 x 2000 PNG with alpha" "$alpha" 0.8 pictavo feh
compare "800 x 600 PNG" "$medium" 1.25 pictavo feh floor decode
