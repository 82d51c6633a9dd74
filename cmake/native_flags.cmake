# How the native program is compiled and linked: the processor's features,
# whole-program optimisation, the sanitizers and the fuzzers' coverage, and
# a lean, self-contained runtime in the program and the display modules.

# The views turn reals into pixel coordinates four times for every segment.
# SSE3's truncating x87 store does that without switching the rounding mode
# back and forth; every x86-64 processor made since 2005 has it.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  add_compile_options(-msse3)
endif()
# The views call small platform functions (kbhit, line) millions of times:
# let the optimiser inline them across files in optimised builds.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT CALCULO_SANITIZE AND NOT CALCULO_FUZZ)
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
endif()
if(CALCULO_SANITIZE OR CALCULO_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
if(CALCULO_FUZZ)
  # Coverage for libFuzzer in the library too; the fuzzers add the driver.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
# The program and each display module carry their own hidden copy of the C++
# runtime: loading libstdc++ and libgcc_s took about a millisecond of every
# run. Not under the sanitizers, which replace parts of that runtime.
if(NOT CALCULO_SANITIZE AND NOT CALCULO_FUZZ)
  set(CALCULO_STATIC_RUNTIME -static-libstdc++ -static-libgcc)
endif()
# What the program and the modules never call is left out of them, the C++
# runtime's unused parts above all (1.8 MB of program, 0.35 MB without), and
# relative relocations are packed where the linker and C library can: a
# smaller file to map and fewer pages to fix up at every start.
add_compile_options(-ffunction-sections -fdata-sections)
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" CALCULO_LINKER_PACKS_RELOCATIONS)
set(CALCULO_LEAN_LINK -Wl,--gc-sections)
if(CALCULO_LINKER_PACKS_RELOCATIONS)
  list(APPEND CALCULO_LEAN_LINK -Wl,-z,pack-relative-relocs)
endif()
