#!/usr/bin/env bash
# Runs fuzz targets of the fuzz build for a given time, each on its persistent corpus and
# its seeds, one process per target (all of them at once for "all"):
#   fuzz/run.sh TARGET|all SECONDS
# FUZZ_BUILD is the build folder (build/fuzz), FUZZ_WORK where corpora, crash artifacts
# and logs go (FUZZ_BUILD); FUZZ_FRESH=1 starts each corpus anew, from the seeds alone.
# Exits 1 when a target found something: its log and the input that broke it are named.
set -uo pipefail

targets=(roster jpeg png bitmap-stream location decode-result declared-length)

usage() {
    echo "usage: fuzz/run.sh TARGET|all SECONDS   (targets: ${targets[*]})" >&2
    exit 2
}
[ $# -eq 2 ] || usage
[[ "$2" =~ ^[1-9][0-9]*$ ]] || usage
seconds=$2

here=$(cd "$(dirname "$0")" && pwd)
build=${FUZZ_BUILD:-$here/../build/fuzz}
work=${FUZZ_WORK:-$build}

# The seed folders the generator wrote for a target.
seeds_of() {
    case $1 in
        roster) echo jpeg png gif bmp webp tiff pnm svg ;;
        jpeg | png) echo "$1" ;;
        bitmap-stream) echo bitmap ;;
        location | decode-result | declared-length) echo "$1" ;;
    esac
}

# Options of a target beyond the common ones.
options_of() {
    case $1 in
        location) echo -max_len=512 ;;
        *) echo -max_len=65536 ;;
    esac
}

run_one() {
    local target=$1
    local program=$build/fuzz/$target-fuzzer
    local corpus=$work/corpus/$target artifacts=$work/artifacts/$target/ log=$work/logs/$target.log
    if [ ! -x "$program" ]; then
        echo "$target: $program is not built (cmake --build --preset fuzz)" >&2
        return 1
    fi
    [ "${FUZZ_FRESH:-0}" = 1 ] && rm -rf "$corpus"
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    local seed_dirs=()
    for kind in $(seeds_of "$target"); do
        seed_dirs+=("$build/seeds/$kind")
    done
    # shellcheck disable=SC2046
    KIT_BACKEND=offscreen "$program" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 \
        -print_final_stats=1 -artifact_prefix="$artifacts" $(options_of "$target") \
        "$corpus" "${seed_dirs[@]}" >"$log" 2>&1
    local status=$?
    local runs speed
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
    speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$')
    if [ $status -ne 0 ]; then
        echo "$target: FOUND SOMETHING (exit $status), see $log; input in $artifacts"
        grep -m1 -E 'ERROR: |fuzz check failed|SUMMARY' "$log"
        return 1
    fi
    # The decoding helper's children report to the same log, and die without failing the
    # target: a picture they crash on is skipped like any undecodable file.
    if grep -q -E '^==[0-9]+==ERROR: |runtime error: ' "$log"; then
        echo "$target: a sanitizer report in a child process, see $log"
        grep -m1 -E '^==[0-9]+==ERROR: |runtime error: ' "$log"
        return 1
    fi
    echo "$target: clean for ${seconds}s, ${runs:-?} runs, ${speed:-?} runs/s, corpus $(ls "$corpus" | wc -l) inputs"
}

case $1 in
    all) chosen=("${targets[@]}") ;;
    *)
        [[ " ${targets[*]} " == *" $1 "* ]] || usage
        chosen=("$1")
        ;;
esac

pids=()
for target in "${chosen[@]}"; do
    run_one "$target" &
    pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done
exit $failed
