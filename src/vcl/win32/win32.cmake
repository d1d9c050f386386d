# The Windows build (scripts/build-win32.sh): the unchanged program on the
# Win32 back end as one .exe that needs no DLL outside Windows itself, and
# the trace driver as a console program.
set(GD_WIN32_DIR ${PROJECT_SOURCE_DIR}/src/vcl/win32)
enable_language(RC)

add_compile_options(-Os -ffunction-sections -fdata-sections)
add_compile_definitions(UNICODE _UNICODE _WIN32_WINNT=0x0A00 WINVER=0x0A00)
# One file that runs everywhere: the compiler's runtime linked in, symbols
# stripped, unused sections dropped, and no link time in the header, so the
# same source gives the same bytes.
add_link_options(-static -s -Wl,--gc-sections -Wl,--no-insert-timestamp)

set(GD_CORE
  src/vcl/Classes.cpp src/vcl/Controls.cpp src/vcl/Forms.cpp src/vcl/Clock.cpp src/vcl/Graphics.cpp
  src/vcl/Announce.cpp src/vcl/win32/Backend.cpp src/vcl/win32/Extras.cpp
  src/app/grafische_Darstellung.cpp src/app/Unit_Hilfe.cpp src/app/Vorlesetexte.cpp src/app/Erzaehler.cpp)
add_library(gd_win32_core STATIC ${GD_CORE})
target_include_directories(gd_win32_core PUBLIC src src/app)
target_link_libraries(gd_win32_core PUBLIC user32 gdi32 ole32 oleaut32 oleacc uuid winmm)

# The program's icon, from the Linux icon's pictures (Debian's Python with
# its imaging library: python3-pil).
find_program(GD_PYTHON3 python3 HINTS /usr/bin NO_DEFAULT_PATH)
find_program(GD_PYTHON3 python3 REQUIRED)
set(GD_ICON_PNGS)
foreach(size 32 48 64 128 256)
  list(APPEND GD_ICON_PNGS ${PROJECT_SOURCE_DIR}/packaging/icons/grafische-darstellung-${size}.png)
endforeach()
set(GD_ICON ${CMAKE_BINARY_DIR}/resource/grafische_darstellung.ico)
add_custom_command(OUTPUT ${GD_ICON}
  COMMAND ${GD_PYTHON3} ${GD_WIN32_DIR}/icon.py ${GD_ICON} ${GD_ICON_PNGS}
  DEPENDS ${GD_WIN32_DIR}/icon.py ${GD_ICON_PNGS} VERBATIM)

# The version resource takes the project's version; the manifest and the
# icon go in whole.
function(gd_resource name out)
  set(GD_RC_NAME ${name})
  set(GD_RC_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  set(GD_RC_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(GD_MANIFEST ${CMAKE_BINARY_DIR}/resource/grafische_darstellung.manifest)
  configure_file(${GD_WIN32_DIR}/grafische_darstellung.manifest ${GD_MANIFEST} @ONLY)
  configure_file(${GD_WIN32_DIR}/grafische_darstellung.rc.in ${CMAKE_BINARY_DIR}/resource/${name}.rc @ONLY)
  # The resource compiler reads the manifest, which the build does not see by itself.
  set_source_files_properties(${CMAKE_BINARY_DIR}/resource/${name}.rc PROPERTIES OBJECT_DEPENDS "${GD_MANIFEST};${GD_ICON}")
  set(${out} ${CMAKE_BINARY_DIR}/resource/${name}.rc PARENT_SCOPE)
endfunction()

gd_resource(grafische_darstellung GD_RC)
add_executable(grafische_darstellung WIN32 src/app/grafische_darstellung_P.cpp ${GD_RC})
target_link_libraries(grafische_darstellung PRIVATE gd_win32_core)

# Numbers with a point or an exponent are read by fast_float, header only:
# the system's copy serves the cross build too.
find_path(GD_FAST_FLOAT_DIR fast_float.h PATHS /usr/include PATH_SUFFIXES fast_float NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set_source_files_properties(src/trace/Argumente.cpp PROPERTIES INCLUDE_DIRECTORIES ${GD_FAST_FLOAT_DIR})

# The trace driver: the node driver's command line and timeline, --gif
# refused. Its stdout and stderr are in binary mode, so each line ends in LF
# as on Linux, not CR LF.
gd_resource(grafische_darstellung_trace GD_TRACE_RC)
add_executable(grafische_darstellung_trace src/trace/main_node.cpp src/trace/Simulation.cpp
               src/trace/Argumente.cpp src/vcl/win32/BinaryStdout.cpp ${GD_TRACE_RC})
target_link_libraries(grafische_darstellung_trace PRIVATE gd_win32_core)
# Its trace table (--tabelle).
target_sources(grafische_darstellung_trace PRIVATE src/trace/Tabelle.cpp)

# The real-window harness of the window tests (tests/xvfb), here under Wine.
add_executable(fenster_harness tests/xvfb/fenster_harness.cpp src/vcl/win32/BinaryStdout.cpp)
target_link_libraries(fenster_harness PRIVATE gd_win32_core)

# The clock's contract (tests/UhrVertrag.h) on this back end, under Wine.
add_executable(uhr_vertrag tests/win32/uhr_vertrag.cpp src/vcl/win32/BinaryStdout.cpp)
target_include_directories(uhr_vertrag PRIVATE tests)
target_link_libraries(uhr_vertrag PRIVATE gd_win32_core)

# Reads the window as Windows sees it, for the window tests under Wine.
add_executable(wfenster tests/win32/wfenster.cpp src/vcl/win32/BinaryStdout.cpp)
# A screen-reader client of our own (MSAA), for the window tests under Wine.
add_executable(msaa tests/win32/msaa.cpp src/vcl/win32/BinaryStdout.cpp)
target_link_libraries(msaa PRIVATE ole32 oleaut32 oleacc uuid)

# Benchmarks (bench/win32.sh): the paced wait and a bare window.
add_executable(warte_win32 EXCLUDE_FROM_ALL bench/win32/warte_win32.cpp src/vcl/win32/BinaryStdout.cpp)
target_link_libraries(warte_win32 PRIVATE gd_win32_core)
add_executable(bare_window_win32 WIN32 EXCLUDE_FROM_ALL bench/win32/bare_window_win32.cpp)
target_link_options(bare_window_win32 PRIVATE -municode)
add_executable(panel_window_win32 WIN32 EXCLUDE_FROM_ALL bench/win32/panel_window_win32.cpp)
target_link_options(panel_window_win32 PRIVATE -municode)
