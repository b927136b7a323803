# Runs the layering check on the fixture tree ROOT (its own layers.txt, and libraries.txt when
# present) and requires exit status EXPECTED and, when given, an output line matching PATTERN.
set(_args --root ${ROOT} --table ${ROOT}/layers.txt)
if(EXISTS ${ROOT}/libraries.txt)
  list(APPEND _args --libraries ${ROOT}/libraries.txt)
endif()
execute_process(COMMAND ${PYTHON} ${CHECK} ${_args} RESULT_VARIABLE _status OUTPUT_VARIABLE _out
                ERROR_VARIABLE _err)
message("${_out}${_err}")
if(NOT _status EQUAL EXPECTED)
  message(FATAL_ERROR "the check exited with ${_status}, expected ${EXPECTED}")
endif()
if(DEFINED PATTERN AND NOT _out MATCHES "${PATTERN}")
  message(FATAL_ERROR "no line matches: ${PATTERN}")
endif()
