#!/usr/bin/env bash
# Instructions per block and per stereo frame, counted with callgrind: the same
# figures whatever else the machine is doing.
#
#   bench/count-instructions.sh [BENCH_BINARY] [BLOCK_SIZES...]
#
# Runs BM_ProcessorHostBlock and BM_EngineDefaults at each block size and
# prints, per block size, the inclusive instruction count of the processor's
# processBlock and of the engine's process, divided by the number of calls.
set -euo pipefail

binary="${1:-build/bench/kalmora_bench}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(32 64 512 4096)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Inclusive Ir and call count of the function matching $2 as called from $3.
per_call() {
    callgrind_annotate --inclusive=yes --tree=caller "$1" 2>/dev/null \
        | awk -v callee="$2" -v caller="$3" '
            index($0, "< ") && index($0, caller) { ir = $1; calls = $0; pending = 1; next }
            pending && index($0, "* ") && index($0, callee) {
                gsub(",", "", ir); sub(/.*\(/, "", calls); sub(/x\).*/, "", calls); gsub(",", "", calls)
                print ir, calls; exit }
            { pending = 0 }'
}

printf "%-8s %22s %22s\n" "block" "processBlock Ir/frame" "engine Ir/frame"
for n in "${sizes[@]}"; do
    valgrind --tool=callgrind --callgrind-out-file="$work/host.out" "$binary" \
        --benchmark_filter="BM_ProcessorHostBlock/$n\$" --benchmark_min_time=0.02 >/dev/null 2>&1
    valgrind --tool=callgrind --callgrind-out-file="$work/engine.out" "$binary" \
        --benchmark_filter="BM_EngineDefaults/$n\$" --benchmark_min_time=0.02 >/dev/null 2>&1

    read -r hostIr hostCalls < <(per_call "$work/host.out" "KalmoraAudioProcessor::processBlock" "BM_ProcessorHostBlock")
    read -r engIr engCalls < <(per_call "$work/engine.out" "Kalmora_EngineMain::process(" "runEngine")

    awk -v n="$n" -v hi="$hostIr" -v hc="$hostCalls" -v ei="$engIr" -v ec="$engCalls" \
        'BEGIN { printf "%-8s %22.1f %22.1f\n", n, hi / hc / n, ei / ec / n }'
done
