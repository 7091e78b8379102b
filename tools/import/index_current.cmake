# index_current(FILE OUT): OUT is true when FILE is an index of the words of the version
# INDEX_VERSION, the one the importer writes (text/word_index_version.h, read when the build
# is configured). The index is written again only when it is not: a new importer of the same
# format leaves the indexes as they are.
function(index_current file out)
  set(${out} FALSE PARENT_SCOPE)
  if(NOT EXISTS ${file} OR NOT DEFINED INDEX_VERSION)
    return()
  endif()
  # The magic "VDYWORDS", then the version in four bytes, the lowest first.
  file(READ ${file} head LIMIT 12 HEX)
  if(NOT head MATCHES "^564459574f524453([0-9a-f][0-9a-f])([0-9a-f][0-9a-f])([0-9a-f][0-9a-f])([0-9a-f][0-9a-f])$")
    return()
  endif()
  math(EXPR version "0x${CMAKE_MATCH_4}${CMAKE_MATCH_3}${CMAKE_MATCH_2}${CMAKE_MATCH_1}")
  if(version EQUAL INDEX_VERSION)
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

# import_current(DIRECTORY OUT): OUT is true when DIRECTORY was imported by an importer that
# writes the same bytes into the books and the lexicon as this one: its stamp names
# DATA_VERSION (tools/import/CMakeLists.txt). A folder with another stamp, or none, is
# imported again, so that a build folder never tests a text the importer would no longer write.
function(import_current directory out)
  set(${out} FALSE PARENT_SCOPE)
  if(NOT EXISTS ${directory}/.imported OR NOT DEFINED DATA_VERSION)
    return()
  endif()
  file(READ ${directory}/.imported stamp)
  if(stamp STREQUAL "${DATA_VERSION}\n")
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

# mark_imported(DIRECTORY): stamps DIRECTORY as imported by this importer.
function(mark_imported directory)
  file(WRITE ${directory}/.imported "${DATA_VERSION}\n")
endfunction()
