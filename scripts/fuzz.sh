#!/bin/bash
# Runs every fuzz target (or the ones named) for SECONDS each, at most JOBS at a time (3 unless
# set), at the lowest priority, after building them with clang in build-fuzz/.
#
#   bash scripts/fuzz.sh 1800                  # every target half an hour
#   JOBS=2 bash scripts/fuzz.sh 600 money_date card_entry
#
# Each run stops at SECONDS or 10^7 executions, whichever comes first; an input slower than
# TIMEOUT seconds (1 unless set) counts as a hang. On a machine shared with other work a niced
# run can stall for longer than that without any fault of the input: then set TIMEOUT higher
# and read each target's slowest input in its summary line. New inputs go to build-fuzz/corpus/<target> (the checked-in seeds in
# fuzz/corpus/<target> are only read); a crash, leak or hang is written to
# build-fuzz/findings/<target>/ and its log to build-fuzz/logs/<target>.log. Keep a fixed
# crash's input in fuzz/regressions/<target>/: the test command replays it from then on.
set -euo pipefail
seconds=${1:?usage: fuzz.sh SECONDS [target ...]}
shift
jobs=${JOBS:-3}
timeout=${TIMEOUT:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}

if [ ! -f "$build/CMakeCache.txt" ]; then
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DORB_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" "${launcher[@]}" >/dev/null
fi
if [ $# -eq 0 ]; then
    set -- $(cd "$root/fuzz/targets" && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//')
fi
[ -n "${FUZZ_NO_BUILD:-}" ] || nice -n 19 cmake --build "$build" -j"$jobs" $(printf -- '--target fuzz_%s ' "$@") >/dev/null

run() {
    local t=$1
    mkdir -p "$build/corpus/$t" "$build/findings/$t" "$build/logs"
    local dict=()
    [ -f "$root/fuzz/dict/$t.dict" ] && dict=(-dict="$root/fuzz/dict/$t.dict")
    local seeds=()
    [ -d "$root/fuzz/corpus/$t" ] && seeds+=("$root/fuzz/corpus/$t")
    [ -d "$root/fuzz/regressions/$t" ] && seeds+=("$root/fuzz/regressions/$t")
    (cd "$build/findings/$t" && QT_QPA_PLATFORM=offscreen LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp" nice -n 19 "$build/fuzz_$t" \
        -max_total_time="$seconds" -runs=10000000 -timeout="$timeout" -rss_limit_mb=2560 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$t/" "${dict[@]}" "$build/corpus/$t" "${seeds[@]}" \
        >"$build/logs/$t.log" 2>&1) && status=ok || status="FAILED ($?)"
    local first last
    first=$(grep -m1 -E '^#[0-9]+[[:space:]]+INITED' "$build/logs/$t.log" | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
    last=$(grep -E '^#[0-9]+[[:space:]]+(DONE|NEW|REDUCE|pulse|INITED)' "$build/logs/$t.log" | tail -1 || true)
    local execs
    execs=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$build/logs/$t.log" | grep -oE '[0-9]+$' || echo '?')
    local slowest
    slowest=$(grep -oE 'stat::slowest_unit_time_sec:[[:space:]]+[0-9]+' "$build/logs/$t.log" | grep -oE '[0-9]+$' || echo '?')
    echo "$t: $status; executions $execs; start ${first:-?}; end $(echo "$last" | grep -oE 'cov: [0-9]+ ft: [0-9]+' || echo '?'); slowest input ${slowest} s; findings: $(ls "$build/findings/$t" | wc -l)"
}

running=0
for t in "$@"; do
    run "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait
