# A whole session on the imported King James text in a real terminal.
if(TARGET veradyne AND TARGET veradyne-command AND TARGET veradyne-find)
  add_test(NAME tmux_session
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tmux_session.sh $<TARGET_FILE:veradyne>
                   $<TARGET_FILE:veradyne-command> $<TARGET_FILE:veradyne-find>
                   ${CMAKE_BINARY_DIR}/kjv)
  set_tests_properties(tmux_session PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77
                       FIXTURES_REQUIRED kjv_data)
endif()
