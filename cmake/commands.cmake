# The command-line options (--help, --picture, --points, --handout):
# around the program, not in it. They draw through the program's views and
# the PC, and write PNGs, or PDFs through the module calculo-pdf.so; the
# exact points come from cmake/points.cmake, the views' pictures from
# cmake/view_pictures.cmake.
include(cmake/points.cmake)
include(cmake/view_pictures.cmake)
file(GLOB COMMAND_SOURCES CONFIGURE_DEPENDS app/commands/*.cpp)
list(REMOVE_ITEM COMMAND_SOURCES ${POINTS_SOURCES} ${VIEW_PICTURE_SOURCES})
add_library(calculo_commands STATIC ${COMMAND_SOURCES})
calculo_sees(calculo_commands calculus app console graphs platform/pc platform/shared
             platform/pdf/handout_document.h)
target_compile_definitions(calculo_commands PRIVATE CALCULO_VERSION="${PROJECT_VERSION}")
target_link_libraries(calculo_commands PUBLIC calculo_program calculo_shared calculo_points calculo_view_pictures
                      PRIVATE m ${CMAKE_DL_LIBS})
