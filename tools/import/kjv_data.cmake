# Imports the King James Version into DIRECTORY with IMPORTER unless it is complete already.
execute_process(COMMAND ${IMPORTER} --check ${DIRECTORY} RESULT_VARIABLE checked
                OUTPUT_QUIET ERROR_QUIET)
if(checked EQUAL 0)
  return()
endif()
execute_process(COMMAND ${IMPORTER} KJV ${DIRECTORY} RESULT_VARIABLE imported
                OUTPUT_VARIABLE output ERROR_VARIABLE error)
if(error MATCHES "no installed Bible module")
  message("The King James module is not installed (Debian package sword-text-kjv).")
  return()
endif()
if(NOT imported EQUAL 0)
  message(FATAL_ERROR "Importing the King James Version failed: ${error}")
endif()
message("${output}")
