#!/usr/bin/env bash
# Builds the plug-in and the whole test suite, then runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_dependencies
configure_and_build

echo "==> Running the tests"
cd "$KALMORA_BUILD_DIR"
ctest --output-on-failure --parallel "$KALMORA_JOBS" --timeout 600
