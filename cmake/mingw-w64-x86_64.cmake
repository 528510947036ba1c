# Cross build for 64-bit Windows with Debian's MinGW-w64 (POSIX threads, for
# std::thread and friends); tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries built for this target (GoogleTest, Qt, libpng) are found under the
# prefixes given in PROTOWRIGHT_TARGET_PREFIX, never on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${PROTOWRIGHT_TARGET_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PROTOWRIGHT_TARGET_PREFIX
     PROTOWRIGHT_SHARED_RUNTIME)

# Self-contained programs, since Wine finds no MinGW runtime DLLs to load,
# unless PROTOWRIGHT_SHARED_RUNTIME: Qt's DLLs need the runtime's DLLs anyway,
# and the programs must share them with Qt (one C++ runtime, one heap).
if(NOT PROTOWRIGHT_SHARED_RUNTIME)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()
# zlib goes into each program rather than beside it as a DLL.
set(ZLIB_USE_STATIC_LIBS ON)

find_program(PROTOWRIGHT_WINE NAMES wine64 wine PATHS /usr/lib/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROTOWRIGHT_WINE})
