# index_current(FILE OUT): OUT is true when FILE is an index of the words of the version
# INDEX_VERSION, the one the importer writes (search/word_index_version.h, read when the build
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
