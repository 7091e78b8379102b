# The installed layout and the Debian package:
#   bin/                      the four programs
#   share/man/man1/           their manual pages
#   share/veradyne/kjv/, web/, rv1909/  the King James, World English and Reina-Valera book
#                             files, made at build time from the SWORD modules installed
#   share/veradyne/kjv-strongs/  the King James text with its Strong's numbers, and the lexicon
#   share/veradyne/veradyne.translations  the list of them (paths relative to it)
#   share/veradyne/TOPICS.DAT  the topics of Nave's Topical Bible, which every one of them reads
#   share/veradyne/veradyne.CFG  the default settings, naming that text (relative to them)
#   share/veradyne/comments/  the commentaries, a side data file each, which they all read
#   share/doc/veradyne/       the copyright notice
#   share/bash-completion/completions/  completion of the four programs' options and words

set(installed_data ${CMAKE_INSTALL_DATADIR}/veradyne)

# The King James text in ${CMAKE_BINARY_DIR}/kjv, imported once and again only when the
# directory does not pass the check; the build says so when the module is not installed.
add_custom_target(kjv_text ALL
                  COMMAND ${CMAKE_COMMAND} -DIMPORTER=$<TARGET_FILE:veradyne-import>
                          -DINDEX_VERSION=${VERADYNE_INDEX_VERSION}
                          -DDATA_VERSION=${VERADYNE_DATA_VERSION}
                          -DDIRECTORY=${CMAKE_BINARY_DIR}/kjv
                          -P ${CMAKE_SOURCE_DIR}/tools/import/kjv_data.cmake
                  DEPENDS veradyne-import
                  COMMENT "Checking the King James text in ${CMAKE_BINARY_DIR}/kjv")

# The translations installed: each in ${CMAKE_BINARY_DIR}/share/<name>/, with their list and
# the topics, imported once, and again only when one is not complete or not listed.
add_custom_target(translations_text ALL
                  COMMAND ${CMAKE_COMMAND} -DIMPORTER=$<TARGET_FILE:veradyne-import>
                          -DINDEX_VERSION=${VERADYNE_INDEX_VERSION}
                          -DDATA_VERSION=${VERADYNE_DATA_VERSION}
                          -DDIRECTORY=${CMAKE_BINARY_DIR}/share
                          -P ${CMAKE_SOURCE_DIR}/tools/import/translations_data.cmake
                  DEPENDS veradyne-import
                  COMMENT "Checking the translations in ${CMAKE_BINARY_DIR}/share")
foreach(name kjv web rv1909 kjv-strongs)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/share/${name}/ DESTINATION ${installed_data}/${name}
          OPTIONAL FILES_MATCHING PATTERN "*.TXT" PATTERN "STRONGS.LEX" PATTERN "WORDS.IDX"
          PATTERN "SIDE.DAT")
endforeach()
install(DIRECTORY ${CMAKE_BINARY_DIR}/share/comments/ DESTINATION ${installed_data}/comments
        OPTIONAL FILES_MATCHING PATTERN "*.DAT")
install(FILES ${CMAKE_BINARY_DIR}/share/veradyne.translations DESTINATION ${installed_data}
        OPTIONAL)
# The topics beside the translations, which all of them read.
install(FILES ${CMAKE_BINARY_DIR}/share/TOPICS.DAT DESTINATION ${installed_data} OPTIONAL)
install(CODE "
  if(NOT EXISTS \"${CMAKE_BINARY_DIR}/share/kjv/GEN.TXT\")
    message(\"The King James text is not built (Debian package sword-text-kjv): none installed.\")
  endif()")

# The default settings: their data path, relative, names the installed text beside them; every
# book is marked and less is the viewer, so a new user's first Enter and V work.
set(default_settings ${CMAKE_BINARY_DIR}/share/veradyne.CFG)
add_custom_command(OUTPUT ${default_settings}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share
                   COMMAND veradyne-import --write-config --first-start ${default_settings} kjv/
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

install(FILES ${CMAKE_SOURCE_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# bash completion, found by the name of the command: one script, the other three names linked
# to it.
set(completions ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${CMAKE_SOURCE_DIR}/completion/veradyne DESTINATION ${completions})
foreach(program veradyne-find veradyne-import veradyne-command)
  install(CODE "
    file(CREATE_LINK veradyne \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${completions}/${program}\"
         SYMBOLIC)
    message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${completions}/${program}\")")
endforeach()

# The Debian packages are built from debian/ (dpkg-buildpackage, see scripts/check-package.sh).
