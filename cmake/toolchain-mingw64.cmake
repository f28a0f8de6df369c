# Cross-compiling for 64-bit Windows with mingw-w64 (the -posix compilers, whose C++ run
# time has std::thread), and running the results under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NORVANE_MINGW_TARGET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NORVANE_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NORVANE_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${NORVANE_MINGW_TARGET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${NORVANE_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The third-party libraries, cross-built into a prefix by scripts/windows-deps.sh.
if(NORVANE_WIN_PREFIX)
  include(${NORVANE_WIN_PREFIX}/norvane-win.cmake)
endif()

# The programs carry the compiler's run time, so that they start without its DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests and test discovery run through Wine, quietly, in a prefix of the build's own.
find_program(NORVANE_WINE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env WINEDEBUG=-all WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
    ${NORVANE_WINE})
