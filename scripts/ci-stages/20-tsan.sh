# The whole unit suite again, built with ThreadSanitizer in a tree of its own:
# the concurrency tests check only what comes out, this run checks how the
# threads got there (any data race fails the stage).
tsan_build_dir="$KALMORA_BUILD_DIR-tsan"
tsan_flags="-fsanitize=thread -g1"
setup_ccache

echo "==> Building the unit tests with ThreadSanitizer in $tsan_build_dir"
tsan_start=$(date +%s)
cmake -S "$KALMORA_ROOT" -B "$tsan_build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$tsan_flags" -DCMAKE_CXX_FLAGS="$tsan_flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" \
    -DKALMORA_BUILD_BENCH=OFF "${KALMORA_LAUNCHER[@]}"
cmake --build "$tsan_build_dir" --target kalmora_tests --parallel "$KALMORA_JOBS"
tsan_built=$(date +%s)

# Some kernels place memory where this TSan runtime does not expect it; without
# address randomisation the layout is always one it knows.
tsan_run=()
if command -v setarch >/dev/null 2>&1 && setarch "$(uname -m)" -R true 2>/dev/null; then
    tsan_run=(setarch "$(uname -m)" -R)
fi

echo "==> Running the unit tests under ThreadSanitizer"
(
    cd "$tsan_build_dir"
    export TSAN_OPTIONS="halt_on_error=1 abort_on_error=0 exitcode=66 second_deadlock_stack=1 history_size=4 ${TSAN_OPTIONS:-}"
    "${tsan_run[@]}" ./tests/kalmora_tests
)
tsan_done=$(date +%s)
echo "==> ThreadSanitizer stage: build $((tsan_built - tsan_start)) s, tests $((tsan_done - tsan_built)) s"
