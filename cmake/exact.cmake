# The exact forms of the worksheet's key: FLINT factors the polynomial over
# the rationals in the module calculo-exact.so, which only --handout loads.
# Linked into the program, FLINT and the libraries under it (GMP, MPFR,
# NTL, the C++ runtime) would be mapped by every run, 1.7 ms of each start.
# The objects serve the module and the tests that call it in-process.
find_path(FLINT_INCLUDE_DIR flint/fmpq_poly.h REQUIRED)
find_library(FLINT_LIBRARY flint REQUIRED)
# FLINT's headers call GMP inline.
pkg_check_modules(GMP REQUIRED IMPORTED_TARGET gmp)
add_library(calculo_exact_objects OBJECT app/exact/exact_roots.cpp)
calculo_sees(calculo_exact_objects app/exact platform/pc/utf8.h)
target_include_directories(calculo_exact_objects SYSTEM PRIVATE "${FLINT_INCLUDE_DIR}")
set_target_properties(calculo_exact_objects PROPERTIES CXX_VISIBILITY_PRESET hidden)
target_link_libraries(calculo_exact_objects PUBLIC "${FLINT_LIBRARY}" PkgConfig::GMP)

add_library(calculo_exact MODULE $<TARGET_OBJECTS:calculo_exact_objects>)
target_link_libraries(calculo_exact PRIVATE "${FLINT_LIBRARY}" PkgConfig::GMP)
calculo_display_module(calculo_exact calculo-exact)
