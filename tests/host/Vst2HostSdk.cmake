# JUCE's VST2 host sizes speaker arrangements for an SDK whose speakers array has
# eight entries; fst declares it open-ended, so JUCE under-allocates and writes
# past the heap block. The test host (never the plug-in) gets a copy of the
# installed headers with the array fixed at eight entries.
set(KALMORA_VST2_HOST_SDK ${CMAKE_CURRENT_BINARY_DIR}/vst2-host-sdk)
file(READ /usr/include/pluginterfaces/vst2.x/fst.h KALMORA_FST_HEADER)
string(REPLACE "t_fstSpeakerProperties speakers[];" "t_fstSpeakerProperties speakers[8];"
       KALMORA_FST_HOST_HEADER "${KALMORA_FST_HEADER}")
if(KALMORA_FST_HOST_HEADER STREQUAL KALMORA_FST_HEADER)
    message(FATAL_ERROR "fst.h no longer declares an open-ended speakers array; revisit the VST2 test host")
endif()
file(WRITE ${KALMORA_VST2_HOST_SDK}/pluginterfaces/vst2.x/fst.h "${KALMORA_FST_HOST_HEADER}")
foreach(header aeffect.h aeffectx.h)
    file(COPY /usr/include/pluginterfaces/vst2.x/${header} DESTINATION ${KALMORA_VST2_HOST_SDK}/pluginterfaces/vst2.x)
endforeach()
