# The Debian package that cpack makes of what install.cmake installs
# (cpack -G DEB in the build folder).
set(CPACK_PACKAGE_NAME calculo)
set(CPACK_PACKAGE_VENDOR "The calculo developers")
set(CPACK_PACKAGE_CONTACT "The calculo developers <calculo@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Interactive teaching program for differential calculus")
set(CPACK_PACKAGE_DESCRIPTION
    "The student types the six coefficients of a fifth-degree polynomial; the
program derives it, shows both formulas and draws the function, its
derivative or both, marking the crossings, the critical points and the
changes of concavity, with a page of theory. Its screens are in Spanish.
It runs in a desktop window, in a terminal or headless, and makes pictures
for handouts and a table of the exact points from the command line.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
include(CPack)
