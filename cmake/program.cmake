# The program, one target a folder, each seeing only the folders below it:
#   calculus/  the program's state and the polynomial (f, f', f'')
#   console/   the text screens, over calculus/ and the PC
#   graphs/    the graph views, over calculus/ and the PC
#   app/       the menu loop (calculo_program), over all of them
# The same libraries in the native and the WebAssembly builds. The menu loop
# sees its own header of app/, not the command-line options beside it.
file(GLOB CALCULUS_SOURCES CONFIGURE_DEPENDS calculus/*.cpp)
add_library(calculo_calculus STATIC ${CALCULUS_SOURCES})
calculo_sees(calculo_calculus calculus)

file(GLOB CONSOLE_SOURCES CONFIGURE_DEPENDS console/*.cpp)
add_library(calculo_console STATIC ${CONSOLE_SOURCES})
calculo_sees(calculo_console calculus console platform/pc)
target_link_libraries(calculo_console PUBLIC calculo_calculus calculo_pc)

file(GLOB GRAPHS_SOURCES CONFIGURE_DEPENDS graphs/*.cpp)
add_library(calculo_graphs STATIC ${GRAPHS_SOURCES})
calculo_sees(calculo_graphs calculus graphs platform/pc)
target_link_libraries(calculo_graphs PUBLIC calculo_calculus calculo_pc)

add_library(calculo_program STATIC app/menu_loop.cpp)
calculo_sees(calculo_program calculus console graphs platform/pc app/menu_loop.h)
target_link_libraries(calculo_program PUBLIC calculo_console calculo_graphs)
