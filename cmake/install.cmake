# The installed layout and the Debian package:
#   bin/                      the four programs
#   share/man/man1/           their manual pages
#   share/veradyne/kjv/       the King James book files, made at build time from the SWORD
#                             module when it is installed
#   share/veradyne/veradyne.CFG  the default settings, naming that text (relative to them)
#   share/doc/veradyne/       the copyright notice

set(installed_data ${CMAKE_INSTALL_DATADIR}/veradyne)

# The King James text in ${CMAKE_BINARY_DIR}/kjv, imported once and again only when the
# directory does not pass the check; the build says so when the module is not installed.
add_custom_target(kjv_text ALL
                  COMMAND ${CMAKE_COMMAND} -DIMPORTER=$<TARGET_FILE:veradyne-import>
                          -DDIRECTORY=${CMAKE_BINARY_DIR}/kjv
                          -P ${CMAKE_SOURCE_DIR}/tools/import/kjv_data.cmake
                  DEPENDS veradyne-import
                  COMMENT "Checking the King James text in ${CMAKE_BINARY_DIR}/kjv")
install(DIRECTORY ${CMAKE_BINARY_DIR}/kjv/ DESTINATION ${installed_data}/kjv OPTIONAL
        FILES_MATCHING PATTERN "*.TXT")
install(CODE "
  if(NOT EXISTS \"${CMAKE_BINARY_DIR}/kjv/GEN.TXT\")
    message(\"The King James text is not built (Debian package sword-text-kjv): none installed.\")
  endif()")

# The default settings: their data path, relative, names the installed text beside them.
set(default_settings ${CMAKE_BINARY_DIR}/share/veradyne.CFG)
add_custom_command(OUTPUT ${default_settings}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share
                   COMMAND veradyne-import --write-config ${default_settings} kjv/
                   DEPENDS veradyne-import
                   COMMENT "Writing the default settings")
add_custom_target(default_settings ALL DEPENDS ${default_settings})
install(FILES ${default_settings} DESTINATION ${installed_data})

# Manual pages, compressed as Debian installs them.
find_program(GZIP gzip REQUIRED)
file(GLOB manual_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/*.1)
set(compressed_pages)
foreach(page ${manual_pages})
  get_filename_component(name ${page} NAME)
  set(compressed ${CMAKE_BINARY_DIR}/man/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                     COMMAND ${GZIP} -9nc ${page} > ${compressed}
                     DEPENDS ${page} VERBATIM)
  list(APPEND compressed_pages ${compressed})
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${compressed_pages})
install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB in the build directory: veradyne_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME veradyne)
set(CPACK_PACKAGE_VENDOR "The veradyne developers")
set(CPACK_PACKAGE_CONTACT "The veradyne developers <veradyne@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen searcher for the King James Bible")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_SOURCE_DIR}/packaging/description)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS less)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
