# Runs COMMAND (a ;-list) and checks its exit code against EXIT and its output against every regex
# in EXPECT (a ;-list). Used by the end-to-end tests of the executable.
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE _exit OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
message("${_out}${_err}")
if(NOT _exit STREQUAL "${EXIT}")
    message(FATAL_ERROR "exit code ${_exit}, expected ${EXIT}")
endif()
foreach(_regex IN LISTS EXPECT)
    if(NOT "${_out}" MATCHES "${_regex}")
        message(FATAL_ERROR "output does not match: ${_regex}")
    endif()
endforeach()
