# The icon is drawn by the program itself at build time, in the two sizes
# the desktop asks for.
add_executable(make_icon tools/make_icon.cpp)
target_include_directories(make_icon PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_libraries(make_icon PRIVATE calculo_program calculo_headless)
set(CALCULO_ICONS "${CMAKE_BINARY_DIR}/icons")
add_custom_command(
  OUTPUT "${CALCULO_ICONS}/256/calculo.png" "${CALCULO_ICONS}/64/calculo.png"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CALCULO_ICONS}/256" "${CALCULO_ICONS}/64"
  COMMAND make_icon "${CALCULO_ICONS}/256/calculo.png" "${CALCULO_ICONS}/64/calculo.png"
  DEPENDS make_icon
  COMMENT "Drawing the icon")
add_custom_target(icons ALL DEPENDS "${CALCULO_ICONS}/256/calculo.png" "${CALCULO_ICONS}/64/calculo.png")
