# Installation on a cash desk and its Debian package (scripts/package runs cpack -G DEB).
#   /usr/bin/korvell                        the program
#   /usr/lib/korvell/                       its libraries loaded on demand (lib/korvell/ beside the
#                                           program's folder, as in the build tree)
#   /etc/korvell/korvell.env                the cash desk's settings, a conffile
#   /usr/share/applications, icons, man1    the menu entry, its icon, the manual page
include(GNUInstallDirs)

set(korvell_packaging ${CMAKE_SOURCE_DIR}/packaging)
set(korvell_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/korvell)

install(TARGETS korvell RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS korvell_pdf_pages korvell_printing LIBRARY DESTINATION lib/korvell)
install(FILES ${korvell_packaging}/korvell.env DESTINATION ${KORVELL_INSTALLED_ENV_DIR})
install(FILES ${korvell_packaging}/korvell.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${korvell_packaging}/korvell.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${korvell_packaging}/copyright DESTINATION ${korvell_doc_dir})

# The manual page and the changelog, compressed the way Debian ships them (gzip -9n: no name nor
# time stamp inside, so the same sources give the same bytes). The changelog's date is the
# last commit's when scripts/package sets SOURCE_DATE_EPOCH.
set(CPACK_PACKAGE_CONTACT "Korvell developers <caisse@korvell.example.fr>")
string(TIMESTAMP korvell_release_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${korvell_packaging}/korvell.1.in ${CMAKE_BINARY_DIR}/packaging/korvell.1 @ONLY)
configure_file(${korvell_packaging}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
set(korvell_compressed)
foreach(file korvell.1 changelog)
    set(compressed ${CMAKE_BINARY_DIR}/packaging/${file}.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/packaging/${file} > ${compressed}
        DEPENDS ${CMAKE_BINARY_DIR}/packaging/${file} VERBATIM)
    list(APPEND korvell_compressed ${compressed})
endforeach()
add_custom_target(korvell_package_documents ALL DEPENDS ${korvell_compressed})
install(FILES ${CMAKE_BINARY_DIR}/packaging/korvell.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${korvell_doc_dir})

set(CPACK_PACKAGE_NAME korvell)
set(CPACK_PACKAGE_VERSION ${KORVELL_VERSION})
set(CPACK_PACKAGE_VENDOR "Korvell")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven cash desk and invoicing client")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://korvell.example.fr")
# The extended description; CPack puts the summary above it and indents its lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The cash desk of a shop that sells to registered client businesses: the
cashier logs in, opens the day's cash register, types or scans invoice lines
(rebates and VAT computed while typing) and takes payment, or spreads it over
the client's unpaid invoices. Every business record lives on a back-office
REST server named in /etc/korvell/korvell.env. The interface is in French.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside what the binaries link: libcurl, loaded when the first invoice is sent by e-mail;
# adduser for the group that reads the settings; Qt's French texts for its own dialogs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, adduser")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_BINARY_DIR}/packaging/conffiles ${korvell_packaging}/postinst ${korvell_packaging}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
file(WRITE ${CMAKE_BINARY_DIR}/packaging/conffiles "${KORVELL_INSTALLED_ENV}\n")
include(CPack)
