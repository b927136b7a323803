# Runs fieldwork on one scenario and passes only when it exits with EXPECTED.
# cmake -DFIELDWORK=... -DCONTENT=... -DSCRIPT=... -DEXPECTED=N -P expect_exit.cmake
execute_process(COMMAND ${FIELDWORK} --headless --quiet --content ${CONTENT} --script ${SCRIPT}
                RESULT_VARIABLE status)
if(NOT status STREQUAL EXPECTED)
  message(FATAL_ERROR "${SCRIPT}: exit status ${status}, expected ${EXPECTED}")
endif()
