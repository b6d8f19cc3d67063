#!/usr/bin/env bash
# Runs every fuzz target built in BUILD for SECONDS each, from its seed corpus
# in fuzz/corpus/<target> (never written: new inputs go to BUILD/fuzz-work),
# with its dictionary when it has one; as many targets at once as there are
# cores (FUZZ_JOBS to choose). Fails on the first crash, leak, sanitizer
# report or input slower than the timeout.
#   fuzz/run.sh BUILD SECONDS [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
jobs=${FUZZ_JOBS:-$(nproc)}

# Waits for one running target; on its failure shows its log and stops the rest.
declare -A running=()
finish() {
    local pid rc=0
    wait -n -p pid "${!running[@]}" || rc=$?
    local t=${running[$pid]} work="$build/fuzz-work/${running[$pid]}"
    unset "running[$pid]"
    if [ $rc -ne 0 ]; then
        tail -n 60 "$work.log"
        echo "fuzz target $t failed; its log is $work.log"
        for other in "${!running[@]}"; do kill "$other" 2> /dev/null || true; done
        wait || true
        exit 1
    fi
    echo "== $t done"
    grep -E "^stat::number_of_executed_units|^Done" "$work.log" || true
}

for t in "${targets[@]}"; do
    while [ ${#running[@]} -ge "$jobs" ]; do finish; done
    work="$build/fuzz-work/$t"
    rm -rf "$work"
    mkdir -p "$work"
    args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work-")
    [ -f "fuzz/$t.dict" ] && args+=(-dict="fuzz/$t.dict")
    echo "== $t: ${seconds}s"
    "$build/$t" "${args[@]}" "$work" "fuzz/corpus/$t" 2> "$work.log" &
    running[$!]=$t
done
while [ ${#running[@]} -gt 0 ]; do finish; done
