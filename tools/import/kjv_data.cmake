# Imports the King James Version into DIRECTORY with IMPORTER unless it is complete already
# (the index of its words written again when only that is missing or of another version than
# INDEX_VERSION, the whole text again when it was imported for another DATA_VERSION); with
# STRONGS, the text with its Strong's numbers and the lexicon beside it. The import is listed
# in a list of its own inside DIRECTORY, so the build's list of translations is left to the
# user and ./run.
include(${CMAKE_CURRENT_LIST_DIR}/index_current.cmake)
set(lexicon_ok TRUE)
if(STRONGS AND NOT EXISTS ${DIRECTORY}/STRONGS.LEX)
  set(lexicon_ok FALSE)
endif()
execute_process(COMMAND ${IMPORTER} --check ${DIRECTORY} RESULT_VARIABLE checked
                OUTPUT_QUIET ERROR_QUIET)
import_current(${DIRECTORY} imported_here)
if(checked EQUAL 0 AND lexicon_ok AND imported_here)
  index_current(${DIRECTORY}/WORDS.IDX current)
  if(NOT current)
    execute_process(COMMAND ${IMPORTER} --index ${DIRECTORY} COMMAND_ERROR_IS_FATAL ANY)
  endif()
  return()
endif()
if(STRONGS)
  set(import --strongs --list ${DIRECTORY}/veradyne.translations KJV ${DIRECTORY})
else()
  set(import --list ${DIRECTORY}/veradyne.translations KJV ${DIRECTORY})
endif()
execute_process(COMMAND ${IMPORTER} ${import} RESULT_VARIABLE imported
                OUTPUT_VARIABLE output ERROR_VARIABLE error)
if(error MATCHES "no installed Bible module")
  message("The King James module is not installed (Debian package sword-text-kjv).")
  return()
endif()
if(NOT imported EQUAL 0)
  message(FATAL_ERROR "Importing the King James Version failed: ${error}")
endif()
message("${output}")
if(STRONGS)
  execute_process(COMMAND ${IMPORTER} --lexicon ${DIRECTORY} RESULT_VARIABLE imported
                  OUTPUT_VARIABLE output ERROR_VARIABLE error)
  if(NOT imported EQUAL 0)
    message(FATAL_ERROR "Importing the lexicon failed: ${error}")
  endif()
  message("${output}")
endif()
mark_imported(${DIRECTORY})
