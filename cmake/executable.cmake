# The calculo program: main, the command-line options, the program and the
# display choice. The whole PC goes into it, and it exports the PC for the
# display modules to use.
add_executable(calculo app/main.cpp app/standard_descriptors.cpp $<TARGET_OBJECTS:calculo_pc_objects>)
calculo_sees(calculo calculus app platform/pc platform/select)
target_link_libraries(calculo PRIVATE calculo_commands calculo_program calculo_select)
set_target_properties(calculo PROPERTIES ENABLE_EXPORTS ON)
# The PC is exported; the runtime linked in is not.
target_link_options(calculo PRIVATE ${CALCULO_STATIC_RUNTIME} ${CALCULO_LEAN_LINK}
                    -Wl,--exclude-libs,libstdc++.a:libgcc.a:libgcc_eh.a)
list(TRANSFORM CALCULO_DISPLAY_MODULES PREPEND calculo_ OUTPUT_VARIABLE display_module_targets)
add_dependencies(calculo ${display_module_targets} calculo_pdf calculo_exact)
