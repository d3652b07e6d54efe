# The state-chunk fuzzer needs clang: a separate small build (the state code and
# juce_core only) and a run of fixed length.
fuzz_build_dir="$KALMORA_BUILD_DIR-fuzz"
setup_ccache
echo "==> Building the state fuzzer (clang) in $fuzz_build_dir"
cmake -S "$KALMORA_ROOT" -B "$fuzz_build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DKALMORA_BUILD_FUZZ=ON -DKALMORA_BUILD_TESTS=OFF -DKALMORA_BUILD_BENCH=OFF "${KALMORA_LAUNCHER[@]}"
cmake --build "$fuzz_build_dir" --target kalmora_state_fuzz --parallel "$KALMORA_JOBS"
echo "==> Fuzzing the state chunk reader"
(cd "$fuzz_build_dir" && ctest --output-on-failure -R state_chunk_fuzz)
