#!/usr/bin/env bash
# Instructions per frame inside processBlock, under callgrind, for every benchmark case and for one or more
# built trees side by side (this tree and an older one, say): scripts/cost-table.sh build [OTHER_BUILD ...]
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [BUILD_DIR ...]" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is needed" >&2; exit 2; }

CASES=(
    "48000 64 mono grind-on still"
    "48000 64 mono grind-on moving"
    "48000 1 mono grind-on moving"
    "48000 1 mono grind-on still"
    "48000 32 mono grind-on still"
    "48000 1024 mono grind-on still"
    "48000 32 mono grind-on moving"
    "48000 1024 mono grind-on moving"
    "48000 64 mono grind-off still"
    "48000 64 stereo grind-on still"
    "48000 64 stereo grind-off still"
    "48000 1 stereo grind-on moving"
    "44100 64 mono grind-on still"
    "96000 64 mono grind-on still"
    "96000 64 stereo grind-on still"
)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# instructions per frame of one case in one tree, into a file of the work folder
measure() {
    local build="$1" index="$2" out="$3"
    local args frames collected
    read -r -a args <<< "${CASES[$index]}"
    frames=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null \
        --toggle-collect='KeldorBassProcessor::processBlock*' "$build/bench/DravokCost" "${args[@]}" \
        2> "$out.log" | sed -E 's/.* frames ([0-9]+) .*/\1/')
    collected=$(sed -nE 's/.*Collected : ([0-9]+).*/\1/p' "$out.log")
    echo $(( (collected + frames / 2) / frames )) > "$out"
}

for b in "$@"; do
    [ -x "$b/bench/DravokCost" ] || { echo "$b/bench/DravokCost is not built" >&2; exit 2; }
done

# every run at once: callgrind counts instructions, so the runs do not disturb one another's figures
for t in $(seq 1 $#); do
    for i in "${!CASES[@]}"; do
        measure "${!t}" "$i" "$work/$t-$i" &
    done
done
wait

header="| rate, block, input, grind, knobs |"
rule="|---|"
for b in "$@"; do
    header+=" $b |"
    rule+="---|"
done
echo "$header"
echo "$rule"
for i in "${!CASES[@]}"; do
    row="| ${CASES[$i]} |"
    for t in $(seq 1 $#); do
        row+=" $(cat "$work/$t-$i") |"
    done
    echo "$row"
done
