# The real program in a real terminal: tmux at 80 x 25.
if(TARGET veradyne)
  add_test(NAME tmux_e2e COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tmux_e2e.sh $<TARGET_FILE:veradyne>)
  set_tests_properties(tmux_e2e PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)
endif()
