# A view drawn on a PC of its own, with the program's marks or the exact
# ones: the pictures of --picture and --handout, and in the page the
# picture of «Marcas exactas», from the same code in the native and the
# WebAssembly builds. Included after cmake/points.cmake.
set(VIEW_PICTURE_SOURCES view_picture.cpp exact_marks.cpp view_table.cpp picture_display.cpp)
list(TRANSFORM VIEW_PICTURE_SOURCES PREPEND "${CMAKE_SOURCE_DIR}/app/commands/")
add_library(calculo_view_pictures STATIC ${VIEW_PICTURE_SOURCES})
calculo_sees(calculo_view_pictures calculus app/commands console graphs platform/pc platform/shared/rows_in_id_order.h)
target_link_libraries(calculo_view_pictures PUBLIC calculo_program calculo_points)
if(EMSCRIPTEN)
  target_compile_options(calculo_view_pictures PRIVATE -fno-exceptions)
endif()
