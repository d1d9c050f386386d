# The browser build (emcmake cmake -S . -B build-web): the unchanged program
# on the browser back end as one HTML file, and the trace driver for node.
set(GD_WEB_DIR ${PROJECT_SOURCE_DIR}/src/vcl/web)
set(GD_CORE
  src/vcl/Classes.cpp src/vcl/Controls.cpp src/vcl/Forms.cpp src/vcl/Clock.cpp src/vcl/Graphics.cpp
  src/vcl/Announce.cpp src/vcl/web/Backend.cpp
  src/app/grafische_Darstellung.cpp src/app/Unit_Hilfe.cpp src/app/Vorlesetexte.cpp src/app/Erzaehler.cpp)
# Optimised for size: the page is one file a teacher sends or uploads.
add_compile_options(-Oz -fno-exceptions)
add_library(gd_web_core STATIC ${GD_CORE})
target_include_directories(gd_web_core PUBLIC src src/app)

# A run sleeps inside nested calls: Asyncify saves the stack, about 116 bytes
# a nested run, so 64 KiB holds the program's cap of nested runs many times.
set(GD_ASYNCIFY_STACK 65536 CACHE STRING "Bytes Asyncify may use to keep the stack of a sleeping pass")
# Asyncify instruments every function that might be on the stack while a
# pass sleeps. These never are: building the form, the property setters and
# what they notify (the screen-reader texts, the narrator), the back end's
# create and set functions, the procedures' reports to the observer (every
# function of a TBeobachter&: the narrator listens and never sleeps).
# Leaving them out keeps the page under 160 KB;
# the page tests' nested runs, closes and keys show nothing was left out
# that sleeps.
# Every pattern must match a function of the program (the optimizer inlines
# many, and a pattern that matches nothing only hides that): Asyncify warns
# of one that does not, and scripts/build-web.sh fails on that warning.
set(GD_ASYNCIFY_NEVER_SLEEP
  "'*Erzaehler*','*TTexte*','*Vorlesetexte*'"
  "'*LoadResource*','*FormCreate*','*TComponent*','*Finalize*'"
  "'*TControl::Set*','*TControl::Written*','*TRadioGroup::Set*','*TRadioGroup::Arrange*'"
  "'*backend::Set*','*Melde*','*TBeobachter&*'")
list(JOIN GD_ASYNCIFY_NEVER_SLEEP "," GD_ASYNCIFY_NEVER_SLEEP)
# The pages' shells take the window's look from one file.
file(READ ${GD_WEB_DIR}/fenster.css GD_FENSTER_CSS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GD_WEB_DIR}/fenster.css)
# What the pages say when the program cannot start, in place of the window.
file(READ ${GD_WEB_DIR}/startfehler.html GD_STARTFEHLER)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GD_WEB_DIR}/startfehler.html)
configure_file(${GD_WEB_DIR}/shell.html ${CMAKE_BINARY_DIR}/shell/programm.html @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/src/zeitleiste/shell.html ${CMAKE_BINARY_DIR}/shell/zeitleiste.html @ONLY)

set(GD_WEB_LINK
  -Oz -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['gd_sleep']" -sASYNCIFY_STACK_SIZE=${GD_ASYNCIFY_STACK}
  "-sASYNCIFY_REMOVE=[${GD_ASYNCIFY_NEVER_SLEEP}]"
  -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sDISABLE_EXCEPTION_CATCHING=1
  --js-library ${GD_WEB_DIR}/library.js)
# The test pages hold little of the program: Asyncify instruments all of it.
set(GD_TEST_LINK ${GD_WEB_LINK})
list(FILTER GD_TEST_LINK EXCLUDE REGEX "^-sASYNCIFY_REMOVE=")

add_executable(grafische_darstellung src/app/grafische_darstellung_P.cpp)
target_link_libraries(grafische_darstellung PRIVATE gd_web_core)
set_target_properties(grafische_darstellung PROPERTIES SUFFIX ".html"
  LINK_DEPENDS "${GD_WEB_DIR}/library.js;${CMAKE_BINARY_DIR}/shell/programm.html")
target_link_options(grafische_darstellung PRIVATE ${GD_WEB_LINK}
  -sENVIRONMENT=web -sMINIFY_HTML=0 --shell-file ${CMAKE_BINARY_DIR}/shell/programm.html)

# Numbers with a point or an exponent are read by fast_float, header only:
# the system's copy, outside Emscripten's own root.
find_path(GD_FAST_FLOAT_DIR fast_float.h PATHS /usr/include PATH_SUFFIXES fast_float NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set_source_files_properties(src/trace/Argumente.cpp PROPERTIES INCLUDE_DIRECTORIES ${GD_FAST_FLOAT_DIR})

add_executable(grafische_darstellung_trace src/trace/main_node.cpp src/trace/Simulation.cpp src/trace/Argumente.cpp
  src/trace/Tabelle.cpp)
target_link_libraries(grafische_darstellung_trace PRIVATE gd_web_core)
set_target_properties(grafische_darstellung_trace PROPERTIES SUFFIX ".js"
  LINK_DEPENDS "${GD_WEB_DIR}/library.js;${GD_WEB_DIR}/node_stdout.js")
target_link_options(grafische_darstellung_trace PRIVATE ${GD_WEB_LINK}
  -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
  "SHELL:--js-library ${GD_WEB_DIR}/node_stdout.js")

# A page that announces sentences for screen readers (tests/web).
add_executable(web_ansage tests/web/ansage.cpp)
target_link_libraries(web_ansage PRIVATE gd_web_core)
set_target_properties(web_ansage PROPERTIES SUFFIX ".html"
  LINK_DEPENDS "${GD_WEB_DIR}/library.js;${CMAKE_BINARY_DIR}/shell/programm.html")
target_link_options(web_ansage PRIVATE ${GD_TEST_LINK}
  -sENVIRONMENT=web -sMINIFY_HTML=0 --shell-file ${CMAKE_BINARY_DIR}/shell/programm.html)

# The page that shows any run step by step (src/zeitleiste): one HTML file.
# The program runs there only on the simulated clock, whose passes never
# sleep, so Asyncify need save no stack: instrumenting nothing but main
# keeps the file a third smaller (Asyncify takes one list, so the program's
# list of what never sleeps is left out here).
set(GD_ZL_DIR ${PROJECT_SOURCE_DIR}/src/zeitleiste)
# The page's script: its ES modules, from seite.js on, bundled and minified
# by esbuild into one file that the page runs before the program. It goes in
# as it is (--extern-pre-js): emcc's own passes over the program's script
# would drop a function used only as a default argument. The modules run
# in strict mode, as modules do, inside a function of their own (the
# program's script after them stays as it is). A name imported that its
# module does not export fails the build.
find_program(GD_ESBUILD esbuild REQUIRED)
file(GLOB GD_ZL_JS CONFIGURE_DEPENDS ${GD_ZL_DIR}/*.js ${GD_ZL_DIR}/gifenc/*.js)
set(GD_ZL_SKRIPT ${CMAKE_BINARY_DIR}/shell/zeitleiste.js)
add_custom_command(OUTPUT ${GD_ZL_SKRIPT}
  COMMAND ${GD_ESBUILD} src/zeitleiste/seite.js --bundle --format=iife --minify --log-level=warning
          --log-override:import-is-undefined=error "--banner:js=(function () { 'use strict';" "--footer:js=})();"
          --outfile=${GD_ZL_SKRIPT}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DEPENDS ${GD_ZL_JS} VERBATIM)
add_custom_target(zeitleiste_js DEPENDS ${GD_ZL_SKRIPT})
add_executable(zeitleiste src/zeitleiste/Zeitleiste.cpp src/trace/Simulation.cpp src/trace/Argumente.cpp)
add_dependencies(zeitleiste zeitleiste_js)
target_link_libraries(zeitleiste PRIVATE gd_web_core)
set_target_properties(zeitleiste PROPERTIES SUFFIX ".html"
  LINK_DEPENDS "${GD_WEB_DIR}/library.js;${CMAKE_BINARY_DIR}/shell/zeitleiste.html;${GD_ZL_SKRIPT}")
set(GD_ZL_LINK ${GD_WEB_LINK})
list(FILTER GD_ZL_LINK EXCLUDE REGEX "^-sASYNCIFY_REMOVE=")
target_link_options(zeitleiste PRIVATE ${GD_ZL_LINK}
  -sENVIRONMENT=web -sMINIFY_HTML=0 --shell-file ${CMAKE_BINARY_DIR}/shell/zeitleiste.html
  --extern-pre-js ${GD_ZL_SKRIPT}
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']" "-sASYNCIFY_ONLY=['main']")
# The trace table under the picture, its CSV and its worksheet.
target_sources(zeitleiste PRIVATE src/zeitleiste/Tracetabelle.cpp src/trace/Tabelle.cpp)

# The clock's contract on the real clock over this back end, under node (tests/web/uhr_vertrag.cpp).
add_executable(web_uhr_vertrag tests/web/uhr_vertrag.cpp)
target_link_libraries(web_uhr_vertrag PRIVATE gd_web_core)
target_include_directories(web_uhr_vertrag PRIVATE tests)
set_target_properties(web_uhr_vertrag PROPERTIES SUFFIX ".js"
  LINK_DEPENDS "${GD_WEB_DIR}/library.js;${PROJECT_SOURCE_DIR}/tests/web/uhr_vertrag.js")
target_link_options(web_uhr_vertrag PRIVATE ${GD_TEST_LINK}
  -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
  "SHELL:--js-library ${PROJECT_SOURCE_DIR}/tests/web/uhr_vertrag.js")
