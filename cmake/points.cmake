# The polynomial's exact points and their rows, as --points lists them and
# the page's panel shows them: one solver for the native and the
# WebAssembly builds, Eigen's polynomial solver (header-only, so nothing is
# linked and the web build compiles the same code).
find_path(EIGEN3_INCLUDE_DIR unsupported/Eigen/Polynomials PATHS /usr/include/eigen3 NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(POINTS_SOURCES point_rows.cpp points_command.cpp polynomial_points.cpp)
list(TRANSFORM POINTS_SOURCES PREPEND "${CMAKE_SOURCE_DIR}/app/commands/")
add_library(calculo_points STATIC ${POINTS_SOURCES})
calculo_sees(calculo_points app/commands platform/pc)
target_include_directories(calculo_points SYSTEM PRIVATE "${EIGEN3_INCLUDE_DIR}")
# Not one vector unit's code in one build and another's in the other.
target_compile_definitions(calculo_points PRIVATE EIGEN_DONT_VECTORIZE EIGEN_MPL2_ONLY)
target_link_libraries(calculo_points PUBLIC calculo_pc)
if(EMSCRIPTEN)
  # No exceptions are caught in the page's program: without them the
  # library's failure paths end the run directly, in less code.
  target_compile_options(calculo_points PRIVATE -fno-exceptions)
endif()
