#!/usr/bin/env bash
# Builds the plug-in and the whole test suite, then runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_dependencies
configure_and_build

start_test_display

# Further stages (each a script of its own in scripts/ci-stages, run in name
# order; they may install what they need with install_packages). A failing
# stage fails the run.
for stage in "$KALMORA_ROOT"/scripts/ci-stages/*.sh; do
    [ -e "$stage" ] || continue
    echo "==> Stage $(basename "$stage")"
    # shellcheck source=/dev/null
    ( source "$stage" )
done

# The main suite runs last, so its summary closes the output.
echo "==> Running the tests"
cd "$KALMORA_BUILD_DIR"
ctest --output-on-failure --parallel "$KALMORA_JOBS" --timeout 600
