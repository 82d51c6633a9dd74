# The program for the browser: WebAssembly built by emscripten into
# build-web/site/, with the browser display instead of the display choice,
# and the unit tests that make sense there run under node. Included by the
# top-level CMakeLists.txt when the toolchain is emscripten's.
#
# Nothing is fetched at build time: no emscripten ports (SDL2, zlib), no
# PNG writer (the page's canvas encodes its own PNG).

# CMake's thin LTO is not what emscripten's linker takes; plain -flto is.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  add_compile_options(-flto)
  add_link_options(-flto)
endif()

# Emscripten's linker runs node tools that need Debian's node modules.
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND}" -E env NODE_PATH=/usr/share/nodejs)

include(cmake/layers.cmake)

add_subdirectory(platform/pc)
add_subdirectory(platform/browser)

include(cmake/program.cmake)

# app/main.cpp calls platform::open_display(): here the browser's. The
# page passes no arguments, and the command-line options stay out.
add_library(calculo_no_command_line STATIC app/no_command_line.cpp)
calculo_sees(calculo_no_command_line app/commands platform/pc)
# The page's panel of exact points: the solver and rows of --points, told
# by the program each time option 1 ends (linked whole: nothing calls it).
include(cmake/points.cmake)
add_library(calculo_points_panel OBJECT app/points_panel.cpp)
target_compile_options(calculo_points_panel PRIVATE -fno-exceptions)
calculo_sees(calculo_points_panel calculus app platform/pc)
# The page's «Marcas exactas»: the picture of --picture --marks exactas,
# drawn by a second copy of the program in the page (linked whole: only
# the page calls it).
include(cmake/view_pictures.cmake)
add_library(calculo_exact_marks_page OBJECT app/exact_marks_page.cpp)
target_compile_options(calculo_exact_marks_page PRIVATE -fno-exceptions)
calculo_sees(calculo_exact_marks_page calculus app platform/pc)
add_executable(calculo app/main.cpp $<TARGET_OBJECTS:calculo_points_panel> $<TARGET_OBJECTS:calculo_exact_marks_page>)
calculo_sees(calculo calculus app platform/pc platform/select)
target_link_libraries(calculo PRIVATE calculo_no_command_line calculo_program calculo_browser calculo_points
                      calculo_view_pictures)
calculo_browser_site(calculo)

enable_testing()
add_subdirectory(tests/browser)
