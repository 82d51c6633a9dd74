# What Debian wants beside the program: the manual pages (English, and
# Spanish for man -L es) and the changelog
# compressed with gzip -9n (no name or time stamp inside, so the same
# sources give the same bytes), and the copyright file.
find_program(GZIP gzip REQUIRED)
set(CALCULO_PACKAGED "${CMAKE_BINARY_DIR}/packaged")
configure_file(data/debian/changelog.in "${CALCULO_PACKAGED}/source/changelog" @ONLY)
add_custom_command(
  OUTPUT "${CALCULO_PACKAGED}/calculo.1.gz" "${CALCULO_PACKAGED}/changelog.gz" "${CALCULO_PACKAGED}/es/calculo.1.gz"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/man/calculo.1" "${CALCULO_PACKAGED}/source/changelog"
          "${CALCULO_PACKAGED}"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/man/es/calculo.1" "${CALCULO_PACKAGED}/es/calculo.1"
  COMMAND ${GZIP} -9nf "${CALCULO_PACKAGED}/calculo.1" "${CALCULO_PACKAGED}/changelog"
          "${CALCULO_PACKAGED}/es/calculo.1"
  DEPENDS man/calculo.1 man/es/calculo.1 "${CALCULO_PACKAGED}/source/changelog"
  COMMENT "Compressing the manual pages and the changelog")
add_custom_target(packaged_documents ALL DEPENDS "${CALCULO_PACKAGED}/calculo.1.gz" "${CALCULO_PACKAGED}/changelog.gz"
                                                 "${CALCULO_PACKAGED}/es/calculo.1.gz")
