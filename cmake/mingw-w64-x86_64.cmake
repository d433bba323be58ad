# Cross build for 64-bit Windows with mingw-w64 (posix thread model: std::mutex/std::thread).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VESPARO_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
# Test executables run under Wine; only the 64-bit loader can run on these hosts.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
