#!/usr/bin/env bash
# Builds every format, installs them where Linux hosts look, cross-builds the
# Windows plug-ins and starts the standalone app when a display is available.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_dependencies
configure_and_build

# The Windows plug-ins, cross-built with MinGW-w64 into their own build trees.
"$KALMORA_ROOT/scripts/build-windows.sh"

artefacts="$KALMORA_BUILD_DIR/Kalmora_artefacts/Release"

install_into() {
    local from="$1" dir="$2"
    mkdir -p "$dir"
    rm -rf "${dir:?}/$(basename "$from")"
    cp -R "$from" "$dir/"
    echo "    $dir/$(basename "$from")"
}

echo "==> Installed:"
install_into "$artefacts/VST3/Kalmora.vst3" "$HOME/.vst3"
install_into "$artefacts/LV2/Kalmora.lv2" "$HOME/.lv2"
install_into "$artefacts/VST/Kalmora.so" "$HOME/.vst"
echo "    standalone app: $artefacts/Standalone/Kalmora"
echo "    Windows plug-ins (copy them to a Windows machine): ${KALMORA_WINDOWS_OUT_DIR:-$KALMORA_BUILD_DIR-windows}/"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${CI:-}" ]; then
    echo "==> Starting the standalone app"
    exec "$artefacts/Standalone/Kalmora"
else
    echo "==> No display found: start the standalone app later with"
    echo "    $artefacts/Standalone/Kalmora"
fi
