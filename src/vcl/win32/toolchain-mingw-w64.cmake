# Cross build for 64-bit Windows with Debian's mingw-w64 (GCC, win32 thread
# model): cmake -DCMAKE_TOOLCHAIN_FILE=src/vcl/win32/toolchain-mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(GD_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${GD_MINGW}-gcc-win32)
set(CMAKE_CXX_COMPILER ${GD_MINGW}-g++-win32)
set(CMAKE_RC_COMPILER ${GD_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${GD_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
