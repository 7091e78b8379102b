# Imports every installed Bible module into DIRECTORY/NAME/ with IMPORTER, listing them in
# DIRECTORY/veradyne.translations, unless the King James, World English and Reina-Valera
# folders are complete there already.
set(complete TRUE)
foreach(name kjv web rv1909)
  execute_process(COMMAND ${IMPORTER} --check ${DIRECTORY}/${name} RESULT_VARIABLE checked
                  OUTPUT_QUIET ERROR_QUIET)
  if(NOT checked EQUAL 0)
    set(complete FALSE)
  endif()
endforeach()
if(complete AND EXISTS ${DIRECTORY}/veradyne.translations)
  return()
endif()
execute_process(COMMAND ${IMPORTER} --all --list ${DIRECTORY}/veradyne.translations ${DIRECTORY}
                RESULT_VARIABLE imported OUTPUT_VARIABLE output ERROR_VARIABLE error)
if(error MATCHES "no Bible module")
  message("No Bible module is installed (Debian packages sword-text-kjv, -web, -sparv).")
  return()
endif()
if(NOT imported EQUAL 0)
  message(FATAL_ERROR "Importing the installed Bible modules failed: ${error}")
endif()
message("${output}")
