# What `cmake --install` puts where, beside the program and its assets (src/CMakeLists.txt): the desktop
# entry, the icons and the AppStream metadata, at the places desktops look for them under the prefix;
# and the Debian package made of the same (`cpack -G DEB`).
include(GNUInstallDirs)

set(TAVRIN_APP_ID "org.tavrin.Tavrin")
install(FILES "${CMAKE_SOURCE_DIR}/dist/${TAVRIN_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
configure_file("${CMAKE_SOURCE_DIR}/dist/${TAVRIN_APP_ID}.metainfo.xml"
               "${CMAKE_BINARY_DIR}/dist/${TAVRIN_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/dist/${TAVRIN_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The icon is drawn by the art code, so it needs the window's libraries.
if(TAVRIN_BUILD_SDL)
  set(tavrin_icons "${CMAKE_BINARY_DIR}/icons")
  add_custom_command(
    OUTPUT "${tavrin_icons}/hicolor/256x256/apps/${TAVRIN_APP_ID}.png"
    COMMAND make_icons "${tavrin_icons}" "${TAVRIN_APP_ID}"
    DEPENDS make_icons
    COMMENT "Drawing the desktop icons"
    VERBATIM)
  add_custom_target(icons ALL DEPENDS "${tavrin_icons}/hicolor/256x256/apps/${TAVRIN_APP_ID}.png")
  install(DIRECTORY "${tavrin_icons}/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
endif()

set(CPACK_PACKAGE_NAME "tavrin")
set(CPACK_PACKAGE_VENDOR "The Tavrin developers")
set(CPACK_PACKAGE_CONTACT "The Tavrin developers <tavrin@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Block-placement puzzle: clear full rows and columns")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package ships the program without its debugging symbols.
set(CPACK_STRIP_FILES ON)
# The libraries the program links come from the system's own packages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
