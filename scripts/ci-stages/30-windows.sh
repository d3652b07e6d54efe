# The Windows plug-ins: cross-built with MinGW-w64 (scripts/build-windows.sh,
# which also checks each DLL's exports and imports), then loaded and run by the
# Windows test hosts under Wine, each in a Wine prefix of its own.
stage_start=$SECONDS

# Wine: the 32-bit half comes from the i386 architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "==> Adding the i386 architecture for wine32"
    as_root dpkg --add-architecture i386
    as_root apt-get update -qq
fi
# Wine's 32-bit DXGI needs the 32-bit GL driver; without it no DXGI factory is
# made, and JUCE's window code (which does not check) crashes on the first window.
install_packages wine wine64 wine32:i386 libgl1:i386 libgl1-mesa-dri:i386

"$KALMORA_ROOT/scripts/build-windows.sh" --hosts
build_seconds=$((SECONDS - stage_start))

windows_out="${KALMORA_WINDOWS_OUT_DIR:-$KALMORA_BUILD_DIR-windows}"

# Runs one test host under Wine on the shipped files, in a fresh 64-bit prefix
# (the 32-bit host runs there as on any current Windows). Its exit code is the
# host's: Wine passes it through (a host that hangs is stopped after 10 minutes).
run_windows_host() {
    local arch="$1" host="$2"
    shift 2
    local prefix="$KALMORA_BUILD_DIR-wine$arch"
    rm -rf "$prefix"
    echo "==> Windows test host ($arch-bit) under Wine"
    (
        # No Mono or Gecko installer, and no debugger: a crash ends the host at once.
        export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
        # The window-system driver finds the private X server when there is one.
        if [ -n "${KALMORA_TEST_DISPLAY:-}" ]; then export DISPLAY="$KALMORA_TEST_DISPLAY"; else unset DISPLAY; fi
        wineboot --init >/dev/null 2>&1
        for pair in "$@"; do
            export "${pair%%=*}=$(winepath -w "${pair#*=}" 2>/dev/null)"
        done
        local rc=0
        timeout --kill-after=10 600 wine "$host" || rc=$?
        wineserver -k >/dev/null 2>&1 || true
        # A prefix takes more than a gigabyte: keep it only to look into a failure.
        [ "$rc" != 0 ] || rm -rf "$prefix"
        exit $rc
    )
}

mkdir -p "$KALMORA_BUILD_DIR/test-output/windows-x64" "$KALMORA_BUILD_DIR/test-output/windows-x86"
run_windows_host 64 "$KALMORA_BUILD_DIR-win64/tests/windows/kalmora_winhost.exe" \
    "KALMORA_VST3_BINARY=$windows_out/Kalmora(x64).vst3" \
    "KALMORA_VST2_MODULE=$windows_out/Kalmora(x64).dll" \
    "KALMORA_TEST_OUTPUT_DIR=$KALMORA_BUILD_DIR/test-output/windows-x64"
run_windows_host 32 "$KALMORA_BUILD_DIR-win32/tests/windows/kalmora_winhost.exe" \
    "KALMORA_VST2_MODULE=$windows_out/Kalmora.dll" \
    "KALMORA_TEST_OUTPUT_DIR=$KALMORA_BUILD_DIR/test-output/windows-x86"

echo "==> Windows stage: $((SECONDS - stage_start)) s (cross builds $build_seconds s)"
