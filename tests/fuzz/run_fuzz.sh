#!/bin/bash
# Builds the option-parser fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it for a bounded time. Fails on any
# crash, sanitizer report or broken check.
# Usage: run_fuzz.sh [build-dir]   (FUZZ_SECONDS sets the run time, default 20)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/fuzz}
seconds=${FUZZ_SECONDS:-20}

mkdir -p "$build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --target fuzz_options -j2

corpus=$build/corpus
mkdir -p "$corpus"
# A few valid texts to start from; the fuzzer keeps what it finds beside them.
printf '/B-/L/D3/P0/Y9' >"$corpus/seed-switches"
printf '/14E/2af/3F0/Ak/X8/T4/M1000' >"$corpus/seed-values"
printf '/C.ZIP~UNZIP.EXE~-v~/CZIP~UNZIP~-v~-o~' >"$corpus/seed-archive"
printf '/Eb.exe~-r~-x~/Kkfedsta/V132,43' >"$corpus/seed-texts"
printf '/B- /L\n/T0' >"$corpus/seed-two-sources"

log=$build/fuzz.log
if ! "$build/fuzz_options" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -dict="$here/options.dict" -artifact_prefix="$build/" "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz_options failed; the input that did it is in $build/ (crash-*, leak-*, timeout-*)"
    exit 1
fi
tail -n 3 "$log"
