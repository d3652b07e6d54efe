# Windows cross build with MinGW-w64 (scripts/build-windows.sh drives it).
# Included by the top-level CMakeLists.txt before the plug-in target exists;
# kalmora_windows_plugin_targets() finishes the targets once they do.
#
# Deliverables: the 64-bit build makes the VST3 module and the VST2 plug-in,
# the 32-bit build the VST2 plug-in only.

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(KALMORA_FORMATS VST3 VST)
    set(KALMORA_WINDOWS_VST2_NAME "Kalmora(x64).dll")
else()
    set(KALMORA_FORMATS VST)
    set(KALMORA_WINDOWS_VST2_NAME "Kalmora.dll")
endif()

# Static libpng and libjpeg for this target, built by the build script from
# Debian's sources (Debian has no MinGW builds of them).
set(KALMORA_WIN_DEPS_PREFIX "" CACHE PATH "Install prefix of the static MinGW libpng and libjpeg")
foreach(lib libpng16.a libjpeg.a)
    if(NOT EXISTS "${KALMORA_WIN_DEPS_PREFIX}/lib/${lib}")
        message(FATAL_ERROR "${lib} not found below KALMORA_WIN_DEPS_PREFIX (${KALMORA_WIN_DEPS_PREFIX}); "
                            "build with scripts/build-windows.sh")
    endif()
endforeach()
add_library(kalmora_win_image_libs INTERFACE)
target_include_directories(kalmora_win_image_libs SYSTEM INTERFACE "${KALMORA_WIN_DEPS_PREFIX}/include")
target_link_libraries(kalmora_win_image_libs INTERFACE
    "${KALMORA_WIN_DEPS_PREFIX}/lib/libpng16.a"
    "${KALMORA_WIN_DEPS_PREFIX}/lib/libjpeg.a"
    "${CMAKE_FIND_ROOT_PATH}/lib/libz.a")

# The VST2 "SDK" folder holds nothing but a link to fst's headers: the system
# include folder itself would put glibc's headers before MinGW's.
set(KALMORA_WIN_VST2_SDK "${CMAKE_BINARY_DIR}/vst2-sdk")
file(MAKE_DIRECTORY "${KALMORA_WIN_VST2_SDK}")
file(CREATE_LINK /usr/include/pluginterfaces "${KALMORA_WIN_VST2_SDK}/pluginterfaces" SYMBOLIC)
juce_set_vst2_sdk_path("${KALMORA_WIN_VST2_SDK}")

enable_language(RC)

# Adds the version resource (identity and version of the shared-code target)
# to one plug-in binary.
function(kalmora_windows_version_resource target file_name)
    get_target_property(version Kalmora JUCE_VERSION)
    get_target_property(KALMORA_RC_COMPANY Kalmora JUCE_COMPANY_NAME)
    get_target_property(KALMORA_RC_PRODUCT Kalmora JUCE_PRODUCT_NAME)
    set(KALMORA_RC_VERSION "${version}")
    string(REPLACE "." "," KALMORA_RC_VERSION_COMMAS "${version}")
    set(KALMORA_RC_DESCRIPTION "${KALMORA_RC_PRODUCT} (${file_name})")
    set(KALMORA_RC_COPYRIGHT "Copyright (C) ${KALMORA_RC_COMPANY}, GPL-3.0-or-later")
    set(KALMORA_RC_FILENAME "${file_name}")
    set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc")
    configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/version.rc.in" "${rc}" @ONLY)
    target_sources(${target} PRIVATE "${rc}")
endfunction()

function(kalmora_windows_plugin_targets)
    target_link_libraries(Kalmora PRIVATE kalmora_win_image_libs)

    kalmora_windows_version_resource(Kalmora_VST "${KALMORA_WINDOWS_VST2_NAME}")
    if(TARGET Kalmora_VST3)
        kalmora_windows_version_resource(Kalmora_VST3 "Kalmora(x64).vst3")
    endif()

    if(NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
        # JUCE exports "main" only for 32-bit MSVC; the module-definition file
        # gives both entry points their plain names.
        target_sources(Kalmora_VST PRIVATE "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Kalmora-x86.def")
    endif()
endfunction()
