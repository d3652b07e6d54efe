# The VST3 plug-in compiles a private, patched copy of JUCE's VST3 wrapper.
#
# JUCE 7.0.5's wrapper keeps the run loops the host hands to its editor windows
# in a std::multiset shared by every instance of the module, and removes a
# closing window's run loop with erase (value), which drops every registration
# of that loop. A host that gives all plug-in windows one run loop then stops
# delivering events to the windows that are still open. The patch removes one
# registration only.
#
# The installed framework stays untouched: at configure time the
# juce_audio_plugin_client module is copied into the build tree beside
# symbolic links to the other modules (so the wrapper's relative includes
# resolve as before), the one line is replaced, and the VST3 wrapper target
# compiles the copy. Configuring stops if the line is not found exactly once,
# so a JUCE update makes someone look at this again.

set(_kalmora_vst3_target juce::juce_audio_plugin_client_VST3)
if(NOT TARGET ${_kalmora_vst3_target})
    message(FATAL_ERROR "PatchedVst3Wrapper: ${_kalmora_vst3_target} does not exist; include this after find_package(JUCE)")
endif()
get_target_property(_kalmora_vst3_real_target ${_kalmora_vst3_target} ALIASED_TARGET)
if(NOT _kalmora_vst3_real_target)
    set(_kalmora_vst3_real_target ${_kalmora_vst3_target})
endif()

# The folder that holds the modules, as the JUCE package in use sees it.
get_target_property(_kalmora_juce_modules juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
if(NOT _kalmora_juce_modules)
    set(_kalmora_juce_modules "${JUCE_MODULES_DIR}")
endif()
set(_kalmora_client "${_kalmora_juce_modules}/juce_audio_plugin_client")
set(_kalmora_wrapper "${_kalmora_client}/VST3/juce_VST3_Wrapper.cpp")
if(NOT EXISTS "${_kalmora_wrapper}")
    message(FATAL_ERROR "PatchedVst3Wrapper: ${_kalmora_wrapper} not found")
endif()

set(_kalmora_patched_modules "${CMAKE_BINARY_DIR}/juce-patched/modules")
set(_kalmora_patched_client "${_kalmora_patched_modules}/juce_audio_plugin_client")
file(MAKE_DIRECTORY "${_kalmora_patched_modules}")

# The other modules, as links.
file(GLOB _kalmora_module_entries LIST_DIRECTORIES TRUE RELATIVE "${_kalmora_juce_modules}" "${_kalmora_juce_modules}/*")
foreach(_kalmora_entry IN LISTS _kalmora_module_entries)
    if(_kalmora_entry STREQUAL "juce_audio_plugin_client")
        continue()
    endif()
    set(_kalmora_link "${_kalmora_patched_modules}/${_kalmora_entry}")
    if(IS_SYMLINK "${_kalmora_link}")
        file(READ_SYMLINK "${_kalmora_link}" _kalmora_link_target)
        if(_kalmora_link_target STREQUAL "${_kalmora_juce_modules}/${_kalmora_entry}")
            continue()
        endif()
        file(REMOVE "${_kalmora_link}")
    endif()
    file(CREATE_LINK "${_kalmora_juce_modules}/${_kalmora_entry}" "${_kalmora_link}" RESULT _kalmora_link_result SYMBOLIC)
    if(NOT _kalmora_link_result EQUAL 0)
        message(FATAL_ERROR "PatchedVst3Wrapper: cannot link ${_kalmora_link}: ${_kalmora_link_result}")
    endif()
endforeach()

# The plug-in client module as a real copy; the wrapper itself is written below
# (only when its text changes, so a reconfigure does not rebuild the VST3).
file(COPY "${_kalmora_client}/" DESTINATION "${_kalmora_patched_client}"
     PATTERN "juce_VST3_Wrapper.cpp" EXCLUDE)

set(_kalmora_original_line "refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.erase (runLoop); });")
set(_kalmora_patched_line  "refreshAttachedEventLoop ([this, runLoop] { if (auto it = hostRunLoops.find (runLoop); it != hostRunLoops.end()) hostRunLoops.erase (it); });")

file(READ "${_kalmora_wrapper}" _kalmora_wrapper_text)
string(REPLACE "${_kalmora_original_line}" "" _kalmora_stripped "${_kalmora_wrapper_text}")
string(LENGTH "${_kalmora_wrapper_text}" _kalmora_length)
string(LENGTH "${_kalmora_stripped}" _kalmora_stripped_length)
string(LENGTH "${_kalmora_original_line}" _kalmora_line_length)
math(EXPR _kalmora_matches "(${_kalmora_length} - ${_kalmora_stripped_length}) / ${_kalmora_line_length}")
if(NOT _kalmora_matches EQUAL 1)
    message(FATAL_ERROR
        "PatchedVst3Wrapper: expected the line\n  ${_kalmora_original_line}\n"
        "exactly once in ${_kalmora_wrapper}, found it ${_kalmora_matches} times.\n"
        "The JUCE in use is not the 7.0.5 this patch was made for: check whether its VST3 wrapper "
        "still removes every registration of a run loop when one editor window closes, then update "
        "or drop cmake/PatchedVst3Wrapper.cmake.")
endif()
string(REPLACE "${_kalmora_original_line}" "${_kalmora_patched_line}" _kalmora_patched_text "${_kalmora_wrapper_text}")
file(WRITE "${CMAKE_BINARY_DIR}/juce-patched/juce_VST3_Wrapper.cpp.new" "${_kalmora_patched_text}")
file(COPY_FILE "${CMAKE_BINARY_DIR}/juce-patched/juce_VST3_Wrapper.cpp.new"
     "${_kalmora_patched_client}/VST3/juce_VST3_Wrapper.cpp" ONLY_IF_DIFFERENT)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_kalmora_wrapper}")

# The wrapper target compiles the copy instead of the original.
get_target_property(_kalmora_vst3_sources ${_kalmora_vst3_real_target} INTERFACE_SOURCES)
set(_kalmora_vst3_source "${_kalmora_client}/juce_audio_plugin_client_VST3.cpp")
list(FIND _kalmora_vst3_sources "${_kalmora_vst3_source}" _kalmora_index)
if(_kalmora_index EQUAL -1)
    message(FATAL_ERROR "PatchedVst3Wrapper: ${_kalmora_vst3_real_target} does not compile ${_kalmora_vst3_source} "
                        "(its sources: ${_kalmora_vst3_sources})")
endif()
list(REMOVE_AT _kalmora_vst3_sources ${_kalmora_index})
list(INSERT _kalmora_vst3_sources ${_kalmora_index} "${_kalmora_patched_client}/juce_audio_plugin_client_VST3.cpp")
set_property(TARGET ${_kalmora_vst3_real_target} PROPERTY INTERFACE_SOURCES "${_kalmora_vst3_sources}")
message(STATUS "VST3 wrapper: compiling the patched copy in ${_kalmora_patched_client}")
