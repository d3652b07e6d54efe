#!/usr/bin/env bash
# Builds the plug-in and the whole test suite, then runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_dependencies
configure_and_build


# The state-chunk fuzzer needs clang: a separate small build (the state code and
# juce_core only) and a run of fixed length.
fuzz_build_dir="$KALMORA_BUILD_DIR-fuzz"
fuzz_launcher=()
if command -v ccache >/dev/null 2>&1; then
    fuzz_launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
echo "==> Building the state fuzzer (clang) in $fuzz_build_dir"
cmake -S "$KALMORA_ROOT" -B "$fuzz_build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DKALMORA_BUILD_FUZZ=ON -DKALMORA_BUILD_TESTS=OFF -DKALMORA_BUILD_BENCH=OFF "${fuzz_launcher[@]}"
cmake --build "$fuzz_build_dir" --target kalmora_state_fuzz --parallel "$KALMORA_JOBS"
echo "==> Fuzzing the state chunk reader"
(cd "$fuzz_build_dir" && ctest --output-on-failure -R state_chunk_fuzz)

# The main suite runs last, so its summary closes the output.
echo "==> Running the tests"
cd "$KALMORA_BUILD_DIR"
ctest --output-on-failure --parallel "$KALMORA_JOBS" --timeout 600
