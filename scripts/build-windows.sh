#!/usr/bin/env bash
# Cross-builds the Windows plug-ins with Debian's MinGW-w64:
#   Kalmora(x64).vst3   VST3 module for 64-bit Windows (also as the Kalmora.vst3 bundle)
#   Kalmora(x64).dll    VST2 plug-in for 64-bit Windows
#   Kalmora.dll         VST2 plug-in for 32-bit Windows
# and checks each file's exports and imports. With --hosts it also builds the
# Windows test hosts (kalmora_winhost.exe, 64-bit and 32-bit) that the CI stage
# runs under Wine.
#
# Build trees beside the Linux one: <build>-win-deps (static libpng and libjpeg
# from Debian's sources), <build>-win64, <build>-win32; the deliverables are
# copied to <build>-windows (KALMORA_WINDOWS_OUT_DIR moves them).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

with_hosts=OFF
for arg in "$@"; do
    case "$arg" in
        --hosts) with_hosts=ON ;;
        *) echo "usage: $0 [--hosts]" >&2; exit 2 ;;
    esac
done

KALMORA_WINDOWS_PACKAGES=(
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64 libz-mingw-w64-dev
    dpkg-dev
)

install_dependencies
install_packages "${KALMORA_WINDOWS_PACKAGES[@]}"
setup_ccache

deps_dir="$KALMORA_BUILD_DIR-win-deps"
win64_dir="$KALMORA_BUILD_DIR-win64"
win32_dir="$KALMORA_BUILD_DIR-win32"
out_dir="${KALMORA_WINDOWS_OUT_DIR:-$KALMORA_BUILD_DIR-windows}"
juce_cmake_dir="/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5"
juce_modules_dir="/usr/share/juce/modules"

# --- Debian's sources of libpng and libjpeg-turbo -----------------------------
# Fetched with apt-get source through a source list and state folders of our
# own, so that the machine's apt set-up stays as it is.
fetch_sources() {
    local apt_dir="$deps_dir/apt"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$deps_dir/src"
    cat >"$apt_dir/kalmora-src.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    local apt_opts=(
        -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir"
        -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
        -o "APT::Sandbox::User=$(id -un)"
    )
    echo "==> Fetching Debian's sources of libpng and libjpeg-turbo"
    apt-get "${apt_opts[@]}" update -qq

    local pkg version versions
    for pkg in libpng1.6 libjpeg-turbo; do
        # The newest revision first; the archive sometimes lags behind its index,
        # so an older revision of a listed version is taken when it is not there.
        versions=$(apt-cache "${apt_opts[@]}" showsrc "$pkg" | sed -n 's/^Version: //p' | sort -u -r -V)
        [ -n "$versions" ] || { echo "no source package $pkg" >&2; return 1; }
        local fetched=""
        for version in $versions; do
            if (cd "$deps_dir/src" && apt-get "${apt_opts[@]}" source -qq "$pkg=$version" >/dev/null 2>&1); then
                fetched="$version"
                break
            fi
        done
        [ -n "$fetched" ] || { echo "could not fetch the source of $pkg" >&2; return 1; }
        echo "    $pkg $fetched"
    done
}

source_dir_of() {
    find "$deps_dir/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | sort -V | tail -n 1
}

# --- static libpng and libjpeg for one target ---------------------------------
build_image_libs() {
    local triple="$1"
    local prefix="$deps_dir/$triple"
    local png_src jpeg_src
    png_src="$(source_dir_of libpng1.6)"
    jpeg_src="$(source_dir_of libjpeg-turbo)"
    local stamp="$prefix/.built-from"
    local wanted
    wanted="$(basename "$png_src") $(basename "$jpeg_src")"
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
        return
    fi

    echo "==> Building static libpng and libjpeg for $triple"
    rm -rf "$prefix" "$deps_dir/build-$triple"
    local toolchain="$KALMORA_ROOT/cmake/windows/$triple.cmake"
    local common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain"
                  -DCMAKE_INSTALL_PREFIX="$prefix" -Wno-dev "${KALMORA_LAUNCHER[@]}")

    cmake -S "$png_src" -B "$deps_dir/build-$triple/png" "${common[@]}" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_INCLUDE_DIR="/usr/$triple/include" -DZLIB_LIBRARY="/usr/$triple/lib/libz.a" >/dev/null
    cmake --build "$deps_dir/build-$triple/png" --parallel "$KALMORA_JOBS" --target install >/dev/null

    cmake -S "$jpeg_src" -B "$deps_dir/build-$triple/jpeg" "${common[@]}" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF >/dev/null
    cmake --build "$deps_dir/build-$triple/jpeg" --parallel "$KALMORA_JOBS" --target install >/dev/null

    # JUCE reads libjpeg's internals (JPEG_INTERNALS), so it needs jpegint.h.
    cp "$jpeg_src/jpegint.h" "$prefix/include/"
    # JUCE includes jpeglib.h inside a namespace after <windows.h>; there the
    # guarded "typedef unsigned char boolean" would be skipped (rpcndr.h was
    # read), leaving the namespace without the type. Make it unconditional.
    local jconfig="$prefix/include/jconfig.h"
    python3 - "$jconfig" <<'EOF'
import sys
path = sys.argv[1]
text = open(path).read()
guarded = ("#ifndef __RPCNDR_H__            /* don't conflict if rpcndr.h already read */\n"
           "typedef unsigned char boolean;\n"
           "#endif\n")
if guarded not in text:
    sys.exit("jconfig.h: the guarded boolean typedef was not found; revisit build-windows.sh")
open(path, "w").write(text.replace(guarded, "typedef unsigned char boolean;\n"))
EOF
    for f in libpng16.a libjpeg.a; do
        [ -f "$prefix/lib/$f" ] || { echo "$prefix/lib/$f was not built" >&2; return 1; }
    done
    echo "$wanted" >"$stamp"
}

# --- a private JUCE for 32-bit Windows ----------------------------------------
# Debian's JUCE package declares itself 64-bit, and juce_gui_basics does not
# compile for 32-bit MinGW: juce_win32_ComSmartPtr.h replaces the compiler's
# __uuidof there by JUCE's own, which cannot handle IID_PPV_ARGS. The copy in the
# build tree drops that replacement when the compiler has __uuidof (one line,
# checked), and its CMake package points at the copied modules.
private_juce_for_win32() {
    local dir="$win32_dir/juce"
    local juce_version
    juce_version="$(dpkg-query -W -f='${Version}' juce-modules-source)"
    if [ -f "$dir/.copied-from" ] && [ "$(cat "$dir/.copied-from")" = "$juce_version" ]; then
        return
    fi
    echo "==> Copying JUCE $juce_version for the 32-bit build into $dir"
    rm -rf "$dir"
    mkdir -p "$dir"
    cp -R "$juce_modules_dir" "$dir/modules"
    cp -R "$juce_cmake_dir" "$dir/cmake"

    local header="$dir/modules/juce_core/native/juce_win32_ComSmartPtr.h"
    python3 - "$header" <<'EOF'
import sys
path = sys.argv[1]
old = "#if (JUCE_MINGW && JUCE_32BIT) || (! defined (_MSC_VER) && ! defined (__uuidof))"
new = "#if ! defined (_MSC_VER) && ! defined (__uuidof)"
lines = open(path, newline="").read().splitlines(keepends=True)
hits = [i for i, line in enumerate(lines) if line.rstrip("\r\n") == old]
if len(hits) != 1:
    sys.exit(path + ": the __uuidof condition was not found; revisit build-windows.sh")
line = lines[hits[0]]
lines[hits[0]] = new + line[len(old):]
open(path, "w", newline="").write("".join(lines))
EOF

    # The package's own paths, and its 64-bit-only claim.
    local f
    for f in "$dir/cmake/JUCEConfig.cmake"; do
        sed -i -e "s|$juce_modules_dir|$dir/modules|g" -e "s|$juce_cmake_dir|$dir/cmake|g" "$f"
    done
    local version_file="$dir/cmake/JUCEConfigVersion.cmake"
    grep -qxF 'if(NOT CMAKE_SIZEOF_VOID_P STREQUAL "8")' "$version_file" || {
        echo "$version_file: the 64-bit check was not found; revisit build-windows.sh" >&2
        return 1
    }
    sed -i 's|^if(NOT CMAKE_SIZEOF_VOID_P STREQUAL "8")$|if(FALSE) # this copy serves 32-bit builds|' "$version_file"
    echo "$juce_version" >"$dir/.copied-from"
}

configure_windows_build() {
    local dir="$1" triple="$2" juce_dir="$3"
    echo "==> Configuring the $triple build in $dir"
    cmake -S "$KALMORA_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$KALMORA_ROOT/cmake/windows/$triple.cmake" \
        -DJUCE_DIR="$juce_dir" \
        -DKALMORA_WIN_DEPS_PREFIX="$deps_dir/$triple" \
        -DKALMORA_BUILD_TESTS="$with_hosts" -DKALMORA_BUILD_BENCH=OFF \
        "${KALMORA_LAUNCHER[@]}" >/dev/null
}

build_targets() {
    local dir="$1"
    shift
    echo "==> Building $* in $dir with $KALMORA_JOBS jobs"
    cmake --build "$dir" --parallel "$KALMORA_JOBS" --target "$@"
}

# --- checks of the built files --------------------------------------------------
# Only DLLs that every Windows installation has may be imported.
KALMORA_WINDOWS_SYSTEM_DLLS="advapi32 comctl32 comdlg32 crypt32 dwmapi gdi32 imm32 kernel32 msvcrt ole32 \
oleaut32 opengl32 rpcrt4 setupapi shell32 shlwapi user32 uuid version winhttp wininet winmm ws2_32 wsock32 \
dxgi d2d1 dwrite d3d11 uxtheme"

check_dll() {
    local file="$1" objdump="$2" format="$3"
    shift 3
    local dump
    dump="$("$objdump" -p "$file")"
    local ok=1

    grep -q "file format $format\$" <<<"$("$objdump" -f "$file")" || {
        echo "    $file: not $format" >&2; ok=0; }

    local wanted
    for wanted in "$@"; do
        grep -Eq "^[[:space:]]+\[[[:space:]]*[0-9]+\][[:space:]]+$wanted\$" <<<"$dump" || {
            echo "    $file: does not export $wanted" >&2; ok=0; }
    done

    # The version resource: identity, version and the file's own name.
    local resource_strings
    resource_strings="$(strings -el "$file")"
    local text
    for text in Qelvix Kalmora 1.0.0.2 "$(basename "$file")"; do
        grep -qxF "$text" <<<"$resource_strings" || {
            echo "    $file: the version resource lacks \"$text\"" >&2; ok=0; }
    done

    local dll base
    while read -r dll; do
        base="$(tr '[:upper:]' '[:lower:]' <<<"${dll%.[dD][lL][lL]}")"
        case " $KALMORA_WINDOWS_SYSTEM_DLLS " in
            *" $base "*) ;;
            *) echo "    $file: imports $dll, which is not a system DLL" >&2; ok=0 ;;
        esac
    done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump")

    [ "$ok" = 1 ] || return 1
    echo "    $(basename "$file"): $format, exports $*, imports $(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump" | tr '\n' ' ')"
}

start=$SECONDS
mkdir -p "$deps_dir"
if [ -z "$(source_dir_of libpng1.6)" ] || [ -z "$(source_dir_of libjpeg-turbo)" ]; then
    fetch_sources
fi
build_image_libs x86_64-w64-mingw32
build_image_libs i686-w64-mingw32
private_juce_for_win32

configure_windows_build "$win64_dir" x86_64-w64-mingw32 "$juce_cmake_dir"
configure_windows_build "$win32_dir" i686-w64-mingw32 "$win32_dir/juce/cmake"

win64_targets=(Kalmora_VST3 Kalmora_VST)
win32_targets=(Kalmora_VST)
if [ "$with_hosts" = ON ]; then
    win64_targets+=(kalmora_winhost)
    win32_targets+=(kalmora_winhost)
fi
build_targets "$win64_dir" "${win64_targets[@]}"
build_targets "$win32_dir" "${win32_targets[@]}"

echo "==> Collecting the Windows plug-ins in $out_dir"
artefacts64="$win64_dir/Kalmora_artefacts/Release"
artefacts32="$win32_dir/Kalmora_artefacts/Release"
rm -rf "$out_dir"
mkdir -p "$out_dir"
# The shipped files carry no symbol tables (about half their size).
x86_64-w64-mingw32-strip --strip-unneeded -o "$out_dir/Kalmora(x64).vst3" \
    "$artefacts64/VST3/Kalmora.vst3/Contents/x86_64-win/Kalmora.vst3"
mkdir -p "$out_dir/Kalmora.vst3/Contents/x86_64-win"
cp "$out_dir/Kalmora(x64).vst3" "$out_dir/Kalmora.vst3/Contents/x86_64-win/Kalmora.vst3"
x86_64-w64-mingw32-strip --strip-unneeded -o "$out_dir/Kalmora(x64).dll" "$artefacts64/VST/Kalmora.dll"
i686-w64-mingw32-strip --strip-unneeded -o "$out_dir/Kalmora.dll" "$artefacts32/VST/Kalmora.dll"

echo "==> Checking exports and imports"
check_dll "$out_dir/Kalmora(x64).vst3" x86_64-w64-mingw32-objdump pei-x86-64 GetPluginFactory InitDll ExitDll
check_dll "$out_dir/Kalmora(x64).dll" x86_64-w64-mingw32-objdump pei-x86-64 VSTPluginMain
check_dll "$out_dir/Kalmora.dll" i686-w64-mingw32-objdump pei-i386 VSTPluginMain main

echo "==> Windows plug-ins ($((SECONDS - start)) s):"
for f in "Kalmora(x64).vst3" "Kalmora.vst3" "Kalmora(x64).dll" "Kalmora.dll"; do
    echo "    $out_dir/$f"
done
