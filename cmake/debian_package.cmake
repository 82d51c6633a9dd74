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
# Depends: what the program and its displays link. Recommends: what the
# worksheet's modules link (cairo, fontconfig and libqrencode under
# calculo-pdf.so, FLINT under calculo-exact.so) and the DejaVu fonts its
# PDFs are set in. Without those the program runs all the same, and
# --handout says in one line which package to install. dpkg-shlibdeps
# finds the packages and their versions at cpack time, each module's in its
# own field, as a Debian maintainer would ask of it for plugins (CPack's own
# scan puts every library in Depends).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CALCULO_WORKSHEET_FONTS fonts-dejavu-core)
set(depends_files "\"$<TARGET_FILE:calculo>\"")
foreach(display ${CALCULO_DISPLAY_MODULES})
  string(APPEND depends_files " \"$<TARGET_FILE:calculo_${display}>\"")
endforeach()
file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/debian_dependencies.cmake" CONTENT "\
# Made by cmake/debian_package.cmake: the package's Depends and Recommends,
# read by cpack from the files it packs.
if(CPACK_GENERATOR STREQUAL \"DEB\")
  set(work \"${CMAKE_BINARY_DIR}/debian-dependencies\")
  file(REMOVE_RECURSE \"\${work}\")
  file(WRITE \"\${work}/debian/control\" \"\")
  execute_process(COMMAND dpkg-shlibdeps -O ${depends_files}
                          -dRecommends \"$<TARGET_FILE:calculo_pdf>\" \"$<TARGET_FILE:calculo_exact>\"
                  WORKING_DIRECTORY \"\${work}\" RESULT_VARIABLE result OUTPUT_VARIABLE fields ERROR_VARIABLE errors)
  file(REMOVE_RECURSE \"\${work}\")
  if(NOT result EQUAL 0 OR NOT fields MATCHES \"shlibs:Depends=([^\\n]*)\")
    message(FATAL_ERROR \"dpkg-shlibdeps (Debian package dpkg-dev) found no dependencies: \${errors}\")
  endif()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS \"\${CMAKE_MATCH_1}\")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ${CALCULO_WORKSHEET_FONTS})
  if(fields MATCHES \"shlibs:Recommends=([^\\n]*)\")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS \"\${CMAKE_MATCH_1}, ${CALCULO_WORKSHEET_FONTS}\")
  endif()
endif()
")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_BINARY_DIR}/debian_dependencies.cmake")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
include(CPack)
