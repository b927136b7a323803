# Runs one command line and passes only when it exits with EXPECTED and, when MATCH is given,
# its standard output and error together match that regular expression. OUTPUT (for example
# /dev/full) takes the standard output instead.
# cmake -DPROGRAM=... -DARGS=a|b|c -DEXPECTED=N [-DOUTPUT=FILE] [-DMATCH=REGEX] -P cli_exit.cmake
string(REPLACE "|" ";" ARGS "${ARGS}")
if(DEFINED OUTPUT)
  execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE status OUTPUT_FILE ${OUTPUT}
                  ERROR_VARIABLE text)
else()
  execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE text
                  ERROR_VARIABLE text)
endif()
if(NOT status STREQUAL EXPECTED)
  message(FATAL_ERROR "${PROGRAM} ${ARGS}: exit status ${status}, expected ${EXPECTED}\n${text}")
endif()
if(DEFINED MATCH AND NOT text MATCHES "${MATCH}")
  message(FATAL_ERROR "${PROGRAM} ${ARGS}: output does not match '${MATCH}':\n${text}")
endif()
