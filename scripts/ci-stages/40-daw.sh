# A real host: Ardour, headless (ardour7-lua on its Dummy backend), loads the
# built VST3 and LV2 into a session, sets parameters, renders audio through the
# plug-in, saves, reopens the session in a new process, and renders it once more
# with the depth automated (tests/daw).
#
# Runs without a display and without standard input; HOME and Ardour's
# configuration live in a temporary folder that is removed afterwards.
install_packages ardour

daw_started=$(date +%s)
daw_timeout=${KALMORA_DAW_TIMEOUT:-120}    # seconds per Ardour process
daw_artefacts="$KALMORA_BUILD_DIR/Kalmora_artefacts/Release"
daw_script="$KALMORA_ROOT/tests/daw/kalmora_session.lua"
daw_lv2_uri="https://qelvix.com/plugins/kalmora"

for artefact in "$daw_artefacts/VST3/Kalmora.vst3" "$daw_artefacts/LV2/Kalmora.lv2/dsp.ttl"; do
    [ -e "$artefact" ] || { echo "DAW test: $artefact was not built" >&2; exit 1; }
done

daw_root=$(mktemp -d "${TMPDIR:-/tmp}/kalmora-daw-XXXXXX")
trap 'rm -rf "$daw_root"' EXIT
mkdir -p "$daw_root/home" "$daw_root/config/ardour7" "$daw_root/export"

# The Dummy backend is hidden unless the configuration says otherwise.
cat >"$daw_root/config/ardour7/config" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
  </Config>
</Ardour>
EOF

export HOME="$daw_root/home"
export XDG_CONFIG_HOME="$daw_root/config"
export XDG_CACHE_HOME="$daw_root/home/.cache"
export VST3_PATH="$daw_artefacts/VST3"
export LV2_PATH="$daw_artefacts/LV2"
export KALMORA_LV2_URI="$daw_lv2_uri"
unset DISPLAY WAYLAND_DISPLAY

# Ardour indexes VST3 bundles with its scanner and reads only that index; the
# index also gives the plug-in's class id, by which the session asks for it.
# Ardour takes an index written in the same second as the module for stale, so
# a bundle built just now waits for the next second.
while [ "$(stat -c %Y "$daw_artefacts"/VST3/Kalmora.vst3/Contents/*/Kalmora.so | sort -n | tail -n 1)" -ge "$(date +%s)" ]; do
    sleep 0.2
done
LD_LIBRARY_PATH=/usr/lib/ardour7 timeout "$daw_timeout" \
    /usr/lib/ardour7/ardour-vst3-scanner -q -f "$daw_artefacts/VST3/Kalmora.vst3" </dev/null
daw_index=$(grep -l 'name="Kalmora"' "$XDG_CACHE_HOME"/ardour7/vst/*.v3i | head -n 1)
KALMORA_VST3_UID=$(sed -n 's/.*<VST3Info uid="\([0-9A-F]*\)".*/\1/p' "$daw_index" | head -n 1)
export KALMORA_VST3_UID
[ -n "$KALMORA_VST3_UID" ] || { echo "DAW test: Ardour's scanner did not index the VST3" >&2; exit 1; }

run_ardour() {
    local log="$daw_root/$1-$2.log"
    echo "--> Ardour: $1 a session with the $2"
    if ! CI=true timeout "$daw_timeout" ardour7-lua "$daw_script" "$1" "$2" "$daw_root/session-$2" "$daw_root/export/$2" \
            </dev/null >"$log" 2>&1 || ! grep -q '^DONE$' "$log"; then
        echo "DAW test failed ($1, $2):" >&2
        grep -v '^\[ERROR\]: Ignored format' "$log" >&2 || true
        exit 1
    fi
    grep -E '^RESULT (depth|rate|envelope|automated)' "$log" | sed 's/^RESULT /    /'
}

for format in VST3 LV2; do
    mkdir -p "$daw_root/export/$format"
    run_ardour create "$format"
    run_ardour reopen "$format"
    run_ardour automate "$format"
done

echo "==> DAW test passed in $(( $(date +%s) - daw_started )) s"
