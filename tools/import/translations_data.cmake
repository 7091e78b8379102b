# Imports the King James Version, the World English Bible and the Reina-Valera of 1909 with
# IMPORTER, each into DIRECTORY/<name>/ (kjv, web, rv1909) and listed in
# DIRECTORY/veradyne.translations, unless its folder is complete and listed already. A module
# that is not installed is said and passed over.
set(list ${DIRECTORY}/veradyne.translations)
set(listed "")
if(EXISTS ${list})
  file(READ ${list} listed)
endif()
foreach(translation "KJV;kjv" "WEB;web" "RV1909;rv1909")
  list(GET translation 0 module)
  list(GET translation 1 name)
  execute_process(COMMAND ${IMPORTER} --check ${DIRECTORY}/${name} RESULT_VARIABLE checked
                  OUTPUT_QUIET ERROR_QUIET)
  if(checked EQUAL 0 AND "\n${listed}" MATCHES "\n${name}\t")
    continue()
  endif()
  execute_process(COMMAND ${IMPORTER} --list ${list} ${module} ${DIRECTORY}/${name}
                  RESULT_VARIABLE imported OUTPUT_VARIABLE output ERROR_VARIABLE error)
  if(error MATCHES "no installed Bible module")
    message("The module ${module} is not installed (Debian packages sword-text-kjv, -web, -sparv).")
  elseif(NOT imported EQUAL 0)
    message(FATAL_ERROR "Importing ${module} failed: ${error}")
  else()
    message("${output}")
  endif()
endforeach()
