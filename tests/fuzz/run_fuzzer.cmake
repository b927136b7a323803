# Fuzzes one target for SECONDS from its seeds, writing new inputs to SCRATCH; fails on any crash,
# leak, time-out or sanitizer report (the fuzzer then exits non-zero and names the input).
# cmake -DFUZZER=... -DSEEDS=... -DSCRATCH=... -DSECONDS=N -P run_fuzzer.cmake
file(MAKE_DIRECTORY ${SCRATCH})
get_filename_component(_artifacts ${SCRATCH}/../artifacts ABSOLUTE)
file(MAKE_DIRECTORY ${_artifacts})
execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
                        -print_final_stats=1 -artifact_prefix=${_artifacts}/ ${SCRATCH} ${SEEDS}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX MATCH "stat::number_of_executed_units: [0-9]+" _execs "${out}")
message("${_execs}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${status}):\n${out}")
endif()
