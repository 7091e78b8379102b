# Writes WordNet's verb.exc (IN) as a C++ string literal (OUT), a "form base" pair a line.
file(STRINGS "${IN}" lines)
set(text "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[a-z]+ [a-z]+")
    string(APPEND text "    \"${line}\\n\"\n")
  endif()
endforeach()
file(WRITE "${OUT}" "${text}")
