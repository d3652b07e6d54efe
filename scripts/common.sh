# Shared by the build, run and test scripts. Source it, don't run it.
set -euo pipefail

KALMORA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KALMORA_BUILD_DIR="${KALMORA_BUILD_DIR:-$KALMORA_ROOT/build}"
KALMORA_JOBS="${KALMORA_JOBS:-$(nproc)}"

# Debian packages the build and the tests need.
KALMORA_DEBIAN_PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache
    juce-modules-source juce-tools fst-dev lv2-dev
    googletest libgtest-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev
    xvfb xauth xdotool x11-utils libx11-dev
    fonts-roboto-unhinted
)

# The build installs the pinned font packages of resources/fonts with npm. An
# npm that is already there (a Node.js from another source) is used as it is.
KALMORA_NPM_DEBIAN_PACKAGES=(nodejs npm)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs those of the given Debian packages that are not installed yet.
install_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "==> Installing Debian packages: ${missing[*]}"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

install_dependencies() {
    install_packages "${KALMORA_DEBIAN_PACKAGES[@]}"
    if ! command -v npm >/dev/null 2>&1; then
        install_packages "${KALMORA_NPM_DEBIAN_PACKAGES[@]}"
    fi
}

# Sets up ccache when it is there: KALMORA_LAUNCHER holds the CMake arguments
# that put it in front of the compilers (empty without ccache).
setup_ccache() {
    KALMORA_LAUNCHER=()
    if command -v ccache >/dev/null 2>&1; then
        export CCACHE_BASEDIR="$KALMORA_ROOT"
        export CCACHE_NOHASHDIR=1
        export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-25G}"
        KALMORA_LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
}

configure_and_build() {
    setup_ccache
    echo "==> Configuring (Release) in $KALMORA_BUILD_DIR"
    cmake -S "$KALMORA_ROOT" -B "$KALMORA_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "${KALMORA_LAUNCHER[@]}" "$@"
    echo "==> Building with $KALMORA_JOBS jobs"
    cmake --build "$KALMORA_BUILD_DIR" --parallel "$KALMORA_JOBS"
}

# Starts a private X server for the tests that open real windows and exports
# its display as KALMORA_TEST_DISPLAY (DISPLAY itself stays as it is, so the
# headless tests stay headless). The server is stopped when the script exits.
start_test_display() {
    local n
    for n in $(seq 91 140); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
    done
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$KALMORA_BUILD_DIR/xvfb.log" 2>&1 &
    KALMORA_XVFB_PID=$!
    trap 'kill "$KALMORA_XVFB_PID" 2>/dev/null || true' EXIT
    local i
    for i in $(seq 1 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.1
    done
    export KALMORA_TEST_DISPLAY=":$n"
    echo "==> Test X server on $KALMORA_TEST_DISPLAY"
}
