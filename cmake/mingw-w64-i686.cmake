# Cross build for 32-bit Windows, the program's original target. It compiles and links here;
# nothing of it can run, since 32-bit Wine cannot start on these hosts.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(VESPARO_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
