# What is installed, and where: the program (the display modules install
# themselves, see display_modules.cmake), the manual pages, the copyright and
# changelog, the desktop entry and the icons.
install(TARGETS calculo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES "${CALCULO_PACKAGED}/calculo.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES "${CALCULO_PACKAGED}/es/calculo.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/es/man1)
install(FILES data/debian/copyright "${CALCULO_PACKAGED}/changelog.gz" DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES data/calculo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${CALCULO_ICONS}/256/calculo.png" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES "${CALCULO_ICONS}/64/calculo.png" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
