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
    xvfb xauth
    fonts-roboto-unhinted
)

# The build installs the pinned font packages of resources/fonts with npm. An
# npm that is already there (a Node.js from another source) is used as it is.
KALMORA_NPM_DEBIAN_PACKAGES=(nodejs npm)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_dependencies() {
    local missing=()
    local pkg
    for pkg in "${KALMORA_DEBIAN_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    if ! command -v npm >/dev/null 2>&1; then
        missing+=("${KALMORA_NPM_DEBIAN_PACKAGES[@]}")
    fi
    if [ ${#missing[@]} -gt 0 ]; then
        echo "==> Installing Debian packages: ${missing[*]}"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

configure_and_build() {
    local launcher=()
    if command -v ccache >/dev/null 2>&1; then
        export CCACHE_BASEDIR="$KALMORA_ROOT"
        export CCACHE_NOHASHDIR=1
        launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    echo "==> Configuring (Release) in $KALMORA_BUILD_DIR"
    cmake -S "$KALMORA_ROOT" -B "$KALMORA_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "$@"
    echo "==> Building with $KALMORA_JOBS jobs"
    cmake --build "$KALMORA_BUILD_DIR" --parallel "$KALMORA_JOBS"
}
