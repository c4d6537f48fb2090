#!/usr/bin/env bash
# Two hundred photographs of 12 megapixels opened at once in the real program on a virtual X
# display, as a person opens a camera's folder:
# - the first frame on screen, against the start with one of the photographs alone (goal
#   <= 2 x), timed by time-to-load from the start to a pixel of a picture where the first
#   frame shows it;
# - every frame in (the window named after the last file, which ends active), against the
#   sum of TurboJPEG's bare decoding of the same files on one thread (bare-jpeg-decode),
#   divided by the viewer's workers, one per core the process may run on and at most eight
#   (goal <= 1.3 x); the judged bare decoding keeps its pictures up to the viewer's memory
#   budget and then decodes into the memory of the oldest, as the viewer does, and runs after
#   the viewer's starts; beside it, unjudged, the same decoding on as many threads as
#   workers (what the machine's cores and memory give at once), the bare decoding reusing
#   one picture's memory from the second picture on, and the one into fresh mappings, as a
#   program that lets the C library map each picture anew pays for it;
# - Ctrl+Q sent at moments during the load and after it: the time until the process has
#   ended (goal <= 0.5 s);
# - the peak resident memory of a run that opens them all and quits (goal <= 1.5 GB).
# The distinct photographs (ImageMagick's plasma with noise, quality 90) are made once into
# PICTAVO_BENCH_PHOTOS (default $TMPDIR/pictavo-bench-photos) and kept; the 200 files are
# copies of them in a folder removed at exit.
# Usage: bench/many_photos.sh BUILD-DIR [COUNT] [ROUNDS]   (starts Xvfb itself without DISPLAY)
set -euo pipefail

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
build=$(realpath "$1")
count=${2:-200}
rounds=${3:-3}
pictavo=$build/app/pictavo
cores=$(nproc)  # the cores this process may run on, as the viewer counts them
workers=$((cores < 8 ? cores : 8))
distinct=8
photos=${PICTAVO_BENCH_PHOTOS:-${TMPDIR:-/tmp}/pictavo-bench-photos}
mkdir -p "$photos"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for ((i = 0; i < distinct; i++)); do
    photo=$photos/plasma-$i.jpg
    [ -s "$photo" ] || convert -size 4000x3000 -seed "$i" plasma:fractal -attenuate 0.3 \
        +noise Gaussian -quality 90 "$photo"
done
files=()
for ((i = 0; i < count; i++)); do
    files+=("$work/$(printf 'photo-%03d.jpg' "$i")")
    cp "$photos/plasma-$((i % distinct)).jpg" "${files[-1]}"
done
last="MDI Pictavo - $(basename "${files[-1]}")"

colour_at() {  # colour_at FILE X Y: RRGGBB
    convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | tail -n 1 |
        grep -o '#[0-9A-Fa-f]\{6\}' | tr -d '#'
}

# The probe: a pixel of the first frame's picture, whose colour for each photograph is read
# off the screen from a start with that photograph alone, as the viewer decodes it.
probe_x=300 probe_y=300
colours=
for ((i = 0; i < distinct; i++)); do
    "$pictavo" "$photos/plasma-$i.jpg" >/dev/null 2>&1 &
    calibration=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^MDI Pictavo - ' | head -n 1)
    eval "$(xdotool getwindowgeometry --shell "$window")"
    sleep 0.5
    import -window root "$work/calibration.png"
    kill "$calibration"
    wait "$calibration" 2>/dev/null || true
    colours+=${colours:+,}$(colour_at "$work/calibration.png" $((X + probe_x)) $((Y + probe_y)))
done
tolerance=4

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
load() {  # load FILE...: "first-frame-seconds all-in-seconds"
    "$build/bench/time-to-load" $((X + probe_x)) $((Y + probe_y)) "$colours" "$tolerance" \
        "MDI Pictavo - $(basename "${@: -1}")" 120 "$pictavo" "$@"
}

single=() first=() all=() bare=() together=() reused=() fresh=()
load "${files[0]}" >/dev/null
one_photo() { single+=("$(load "${files[0]}" | cut -d' ' -f1)"); }
all_photos() {
    local shown in
    read -r shown in <<<"$(load "${files[@]}")"
    first+=("$shown")
    all+=("$in")
}
# The two starts take turns at going first; the bare decodings run after them, since the
# gigabytes they go through change how fast the kernel hands out fresh memory to what runs
# next.
for ((round = 0; round < rounds; round++)); do
    if ((round % 2 == 0)); then
        one_photo
        all_photos
    else
        all_photos
        one_photo
    fi
done
for ((round = 0; round < rounds; round++)); do
    bare+=("$("$build/bench/bare-jpeg-decode" --keep "${files[@]}")")
    together+=("$("$build/bench/bare-jpeg-decode" --keep --threads "$workers" "${files[@]}")")
    reused+=("$("$build/bench/bare-jpeg-decode" --reuse "${files[@]}")")
    fresh+=("$("$build/bench/bare-jpeg-decode" "${files[@]}")")
done
s=$(printf '%s\n' "${single[@]}" | median)
f=$(printf '%s\n' "${first[@]}" | median)
a=$(printf '%s\n' "${all[@]}" | median)
b=$(printf '%s\n' "${bare[@]}" | median)
share=$(awk -v b="$b" -v w="$workers" 'BEGIN { printf "%.4f", b / w }')
echo "$count photos: first frame ${f} s, one photo alone ${s} s, ratio $(ratio "$f" "$s") (goal <= 2; medians of $rounds)"
t=$(printf '%s\n' "${together[@]}" | median)
echo "$count photos: all in ${a} s, bare TurboJPEG keeping its pictures within the budget ${b} s / $workers workers = ${share} s, ratio $(ratio "$a" "$share") (goal <= 1.3)"
echo "$count photos: bare TurboJPEG on $workers threads at once ${t} s, all in / that = $(ratio "$a" "$t") (what the machine gives; not judged)"
unjudged() {  # unjudged SECONDS WHAT: the bare decoding's share and the ratio to it
    local share
    share=$(awk -v b="$1" -v w="$workers" 'BEGIN { printf "%.4f", b / w }')
    echo "$count photos: bare TurboJPEG $2 ${1} s / $workers workers = ${share} s, all in / that = $(ratio "$a" "$share") (not judged)"
}
unjudged "$(printf '%s\n' "${reused[@]}" | median)" "reusing one picture's memory from the second on"
unjudged "$(printf '%s\n' "${fresh[@]}" | median)" "into fresh mappings"

# Ctrl+Q at these moments after the start; "in" waits until every frame is in.
quit_after() {  # quit_after SECONDS|in: prints the seconds from Ctrl+Q to the process's end
    local started pid window asked
    "$pictavo" "${files[@]}" >/dev/null 2>&1 &
    pid=$!
    window=$(timeout 20 xdotool search --sync --pid "$pid" --name '^MDI Pictavo' | head -n 1)
    if [ "$1" = in ]; then
        timeout 120 xdotool search --sync --name "^$last\$" >/dev/null
    else
        sleep "$1"
    fi
    asked=$(date +%s.%N)
    xdotool key --window "$window" ctrl+q
    while kill -0 "$pid" 2>/dev/null; do sleep 0.005; done
    wait "$pid" 2>/dev/null || true
    awk -v a="$asked" -v b="$(date +%s.%N)" 'BEGIN { printf "%.3f", b - a }'
}
worst=0
line=
for moment in 0.2 0.5 1 2 3 in; do
    took=$(quit_after "$moment")
    line+=" after ${moment}: ${took} s;"
    worst=$(awk -v a="$worst" -v b="$took" 'BEGIN { print (b > a ? b : a) }')
done
echo "Ctrl+Q:${line} worst ${worst} s (goal <= 0.5)"

# Peak memory: a run that opens them all and quits once the last is in.
"$build/bench/peak-rss" "$pictavo" "${files[@]}" >"$work/peak" &
runner=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^MDI Pictavo' | head -n 1)
timeout 120 xdotool search --sync --name "^$last\$" >/dev/null
xdotool key --window "$window" ctrl+q
wait "$runner"
peak=$(cat "$work/peak")
echo "$count photos: peak resident memory $(awk -v p="$peak" 'BEGIN { printf "%.0f MB", p / 1e6 }') (goal <= 1500 MB)"
