# The command-line options (--help, --picture, --points, --handout):
# around the program, not in it. They draw through the program's views and
# the PC, and write PNGs, or PDFs through the module calculo-pdf.so. GSL's
# polynomial solver is linked statically, so that a run maps no shared
# library more than before.
find_path(GSL_INCLUDE_DIR gsl/gsl_poly.h REQUIRED)
find_library(GSL_STATIC_LIBRARY NAMES libgsl.a REQUIRED)
find_library(GSL_CBLAS_STATIC_LIBRARY NAMES libgslcblas.a REQUIRED)
file(GLOB COMMAND_SOURCES CONFIGURE_DEPENDS app/commands/*.cpp)
add_library(calculo_commands STATIC ${COMMAND_SOURCES})
calculo_sees(calculo_commands calculus app console graphs platform/pc platform/shared
             platform/pdf/handout_document.h)
target_include_directories(calculo_commands SYSTEM PRIVATE "${GSL_INCLUDE_DIR}")
target_compile_definitions(calculo_commands PRIVATE CALCULO_VERSION="${PROJECT_VERSION}")
target_link_libraries(calculo_commands PUBLIC calculo_program calculo_shared
                      PRIVATE ${GSL_STATIC_LIBRARY} ${GSL_CBLAS_STATIC_LIBRARY} m ${CMAKE_DL_LIBS})
