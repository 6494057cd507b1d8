#!/usr/bin/env bash
# Builds the fuzz targets of the file readers (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into FUZZ_BUILD_DIR (default: build-fuzz) and runs each for SECONDS,
# one after the other, at low priority.
#
#   tools/fuzz.sh SECONDS [TARGET...]     targets: exif_reader jpeg_frame_size jpeg_decode info_file
#                                         settings variable_expansion point_file_text
#
# The seeds in fuzz/corpus and the inputs in fuzz/regressions are read, never written: what a run
# adds to the corpus stays in the build folder (corpus/TARGET), and inputs that make a target fail
# land in findings/TARGET/ (the summary counts those of this run). Each target's log is logs/TARGET.log; the script ends with a summary line per
# target (executions, coverage, corpus, findings) and fails when any target found something.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}

if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
    sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
seconds=$1
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(exif_reader jpeg_frame_size jpeg_decode info_file settings variable_expansion point_file_text)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DIMAGELOADER_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
nice -n 10 cmake --build "$build" -j2 --target "${targets[@]/%/_fuzz}" >/dev/null

found=0
summary=()
for target in "${targets[@]}"; do
    corpus=$build/corpus/$target
    findings=$build/findings/$target
    log=$build/logs/$target.log
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    inputs=()
    [ -d "$root/fuzz/corpus/$target" ] && inputs+=("$root/fuzz/corpus/$target")
    [ -d "$root/fuzz/regressions/$target" ] && inputs+=("$root/fuzz/regressions/$target")
    case $target in exif_reader | jpeg_frame_size | jpeg_decode) inputs+=("$root/tests/data") ;; esac
    started=$build/logs/$target.started
    touch "$started"
    status=0
    start=$SECONDS
    # The first folder is the one libFuzzer adds new inputs to.
    nice -n 10 "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" "${inputs[@]}" >"$log" 2>&1 || status=$?
    elapsed=$((SECONDS - start))
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    coverage=$(grep -o 'cov: [0-9]* ft: [0-9]* corp: [0-9]*/[0-9a-zA-Z]*' "$log" | tail -1)
    crashes=$(find "$findings" -type f -newer "$started" | wc -l)
    summary+=("$target: exit $status, ${executions:-?} executions in ${elapsed}s, ${coverage:-no coverage line}, $crashes finding(s) in $findings")
    [ "$status" -eq 0 ] && [ "$crashes" -eq 0 ] || found=1
done
printf '%s\n' "${summary[@]}"
exit $found
