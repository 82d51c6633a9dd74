# The program: menu loop, console screens and graph views, over the PC. The
# same library in the native and the WebAssembly builds.
file(GLOB PROGRAM_SOURCES CONFIGURE_DEPENDS calculus/*.cpp app/*.cpp console/*.cpp graphs/*.cpp)
list(FILTER PROGRAM_SOURCES EXCLUDE REGEX ".*/app/main\\.cpp$")
add_library(calculo_program STATIC ${PROGRAM_SOURCES})
calculo_sees(calculo_program calculus app console graphs platform/pc)
target_link_libraries(calculo_program PUBLIC calculo_pc)
