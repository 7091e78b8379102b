# Imports the King James Version, the World English Bible and the Reina-Valera of 1909 with
# IMPORTER, each into DIRECTORY/<name>/ (kjv, web, rv1909) and listed in
# DIRECTORY/veradyne.translations, unless its folder is complete and listed already (the index
# of its words written again when only that is missing or of another version than
# INDEX_VERSION). A module that is not installed is said and passed over.
include(${CMAKE_CURRENT_LIST_DIR}/index_current.cmake)
set(list ${DIRECTORY}/veradyne.translations)
set(listed "")
if(EXISTS ${list})
  file(READ ${list} listed)
endif()
# The King James text also with its Strong's numbers, the lexicon beside it.
foreach(translation "KJV;kjv" "WEB;web" "RV1909;rv1909" "KJV;kjv-strongs")
  list(GET translation 0 module)
  list(GET translation 1 name)
  set(numbers "")
  if(name MATCHES "-strongs$")
    set(numbers --strongs)
  endif()
  execute_process(COMMAND ${IMPORTER} --check ${DIRECTORY}/${name} RESULT_VARIABLE checked
                  OUTPUT_QUIET ERROR_QUIET)
  import_current(${DIRECTORY}/${name} imported_here)
  if(checked EQUAL 0 AND imported_here AND "\n${listed}" MATCHES "\n${name}\t"
     AND (NOT numbers OR EXISTS ${DIRECTORY}/${name}/STRONGS.LEX))
    index_current(${DIRECTORY}/${name}/WORDS.IDX current)
    if(NOT current)
      execute_process(COMMAND ${IMPORTER} --index ${DIRECTORY}/${name} COMMAND_ERROR_IS_FATAL ANY)
    endif()
    continue()
  endif()
  execute_process(COMMAND ${IMPORTER} --list ${list} ${numbers} ${module} ${DIRECTORY}/${name}
                  RESULT_VARIABLE imported OUTPUT_VARIABLE output ERROR_VARIABLE error)
  if(numbers AND imported EQUAL 0)
    execute_process(COMMAND ${IMPORTER} --lexicon ${DIRECTORY}/${name}
                    RESULT_VARIABLE lexicon OUTPUT_VARIABLE lexicon_output ERROR_VARIABLE error)
    if(NOT lexicon EQUAL 0)
      message("The lexicon was not imported: ${error}")
    endif()
  endif()
  if(error MATCHES "no installed Bible module")
    message("The module ${module} is not installed (Debian packages sword-text-kjv, -web, -sparv).")
  elseif(NOT imported EQUAL 0)
    message(FATAL_ERROR "Importing ${module} failed: ${error}")
  else()
    message("${output}")
    mark_imported(${DIRECTORY}/${name})
  endif()
endforeach()

# The installed commentaries in DIRECTORY/comments/, beside the list, unless imported already by
# this importer.
import_current(${DIRECTORY}/comments commented)
if(NOT commented)
  execute_process(COMMAND ${IMPORTER} --list ${list} --comments
                  RESULT_VARIABLE imported OUTPUT_VARIABLE output ERROR_VARIABLE error)
  if(error MATCHES "no commentary module is installed")
    message("No commentary module is installed (Debian packages sword-comm-mhcc, -scofield, "
            "-tdavid).")
  elseif(NOT imported EQUAL 0)
    message(FATAL_ERROR "Importing the commentaries failed: ${error}")
  else()
    message("${output}")
    mark_imported(${DIRECTORY}/comments)
  endif()
endif()

# The topics of Nave's Topical Bible beside the translations, for all of them: imported again
# when the importer of the folder's stamp (.imported in DIRECTORY itself) writes other bytes.
import_current(${DIRECTORY} topics_here)
if(NOT topics_here OR NOT EXISTS ${DIRECTORY}/TOPICS.DAT)
  execute_process(COMMAND ${IMPORTER} --topics ${DIRECTORY}
                  RESULT_VARIABLE imported OUTPUT_VARIABLE output ERROR_VARIABLE error)
  if(error MATCHES "is not installed")
    message("Nave's Topical Bible is not installed (Debian package sword-dict-naves).")
  elseif(NOT imported EQUAL 0)
    message(FATAL_ERROR "Importing the topics failed: ${error}")
  else()
    message("${output}")
    mark_imported(${DIRECTORY})
  endif()
endif()
