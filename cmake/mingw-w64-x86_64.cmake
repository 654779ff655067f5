# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DTESTOLET_WINDOW=OFF
# The posix flavour brings std::thread and std::mutex. Tests run through Wine when it is there.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TESTOLET_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TESTOLET_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TESTOLET_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TESTOLET_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TESTOLET_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libstdc++, libgcc and winpthread linked in: the programs run without MinGW's DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs, and the listing of their tests, run under Wine.
find_program(TESTOLET_WINE NAMES wine wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(TESTOLET_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TESTOLET_WINE})
endif()
