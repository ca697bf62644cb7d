# Installation and the Debian package. Files go where a desktop expects them: the program in
# bin, its menu entry and icon in the shared folders, the shipped report templates and the
# documents under share. The data (database, templates in use, backups) stay in the user's
# own folder, which the program chooses at run time ($DAVRIK_ROOT or ~/.local/share/DAVRIK).
include(GNUInstallDirs)
# `davrik --version` and the package carry the same number.
target_compile_definitions(davrik PRIVATE DAVRIK_VERSION="${PROJECT_VERSION}")
install(TARGETS davrik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/davrik.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/img/app.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME davrik.svg)
# The program copies its own compiled-in copies into R/Rapor; these are for looking up or
# restoring a template by hand.
file(GLOB DAVRIK_TEMPLATES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/report/*.fr3)
install(FILES ${DAVRIK_TEMPLATES} DESTINATION ${CMAKE_INSTALL_DATADIR}/davrik/Rapor)
# The guide's pictures, where the guide looks for them (images/kilavuz beside it).
file(GLOB DAVRIK_GUIDE_IMAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/images/kilavuz/*.png)
foreach(doc README.md docs/SERVER.md docs/USER-GUIDE.md)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${doc})
    install(FILES ${CMAKE_SOURCE_DIR}/${doc} DESTINATION ${CMAKE_INSTALL_DOCDIR})
  endif()
endforeach()
if(DAVRIK_GUIDE_IMAGES)
  install(FILES ${DAVRIK_GUIDE_IMAGES} DESTINATION ${CMAKE_INSTALL_DOCDIR}/images/kilavuz)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME davrik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Tornavix)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "okul kütüphanesi otomasyon programı (DAVRIK)")
set(CPACK_PACKAGE_DESCRIPTION
    "Okul kütüphaneleri için ödünç verme, katalog, üye kaydı, etiket ve kart basımı,\ngecikme listeleri, istatistikler ve yedekleme. Tek bilgisayarda gömülü Firebird\nmotoruyla, birden çok masada bir Firebird sunucusuyla çalışır.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "DAVRIK <destek@davrik.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Run-time libraries come from the binary itself (dpkg-shlibdeps). The embedded engine is a
# plugin the client library loads, and backups use gbak, so neither is seen there.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "firebird3.0-server-core, firebird3.0-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "firebird3.0-server")
include(CPack)
