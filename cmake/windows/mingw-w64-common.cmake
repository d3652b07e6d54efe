# Shared part of the MinGW-w64 toolchain files. The including file sets
# KALMORA_MINGW_TRIPLE and CMAKE_SYSTEM_PROCESSOR.
set(CMAKE_SYSTEM_NAME Windows)

# The -posix compilers: GCC 12's win32 thread model has no std::thread or std::mutex.
set(CMAKE_C_COMPILER ${KALMORA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KALMORA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KALMORA_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KALMORA_MINGW_TRIPLE})
# Libraries and headers come from the target's root only; packages may also come
# from the build machine, so that Debian's JUCE package (and its native juceaide) is found.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Every binary takes the compiler's runtime (libgcc, libstdc++, winpthread)
# statically, so that it needs nothing but the system DLLs. Plug-ins are MODULE
# libraries, which have their own flags.
set(KALMORA_MINGW_STATIC_RUNTIME "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${KALMORA_MINGW_STATIC_RUNTIME}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${KALMORA_MINGW_STATIC_RUNTIME}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${KALMORA_MINGW_STATIC_RUNTIME}")
