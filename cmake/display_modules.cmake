# The window and terminal displays are modules the program loads only when
# they are chosen. Installed, they sit in lib/calculo beside bin/; the
# program looks there, relative to itself, and then in its own folder (the
# build tree).
set(CALCULO_MODULE_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/calculo")
file(RELATIVE_PATH CALCULO_MODULE_DIR "/${CMAKE_INSTALL_BINDIR}" "/${CALCULO_MODULE_INSTALL_DIR}")

# The displays with a module of their own, each a folder platform/NAME/
# whose CMakeLists.txt builds the target calculo_NAME as calculo-NAME.so:
# the rows of platform/shared/display_table.cpp that have a module (the
# test DisplayTable.RowsWithAModuleAreTheModulesTheBuildMakes checks that
# they agree).
set(CALCULO_DISPLAY_MODULES window terminal)

# calculo_display_module(TARGET FILE_NAME): a display module beside the
# program, exporting nothing but its entry point.
function(calculo_display_module target file_name)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME "${file_name}" LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}"
    CXX_VISIBILITY_PRESET hidden)
  target_link_options(${target} PRIVATE ${CALCULO_STATIC_RUNTIME} ${CALCULO_LEAN_LINK} -Wl,--exclude-libs,ALL)
  install(TARGETS ${target} LIBRARY DESTINATION "${CALCULO_MODULE_INSTALL_DIR}")
endfunction()
