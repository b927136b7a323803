cmake_minimum_required(VERSION 3.25)
# Boots the game against nginx serving the sample server tree with deploy/nginx.conf on the port
# the sample documents name. Exits 77 (skipped) when nginx is not installed.
# Run with -DFIELDWORK=... -DNGINX_CONF=... -DSAMPLE=... -DPORT=... -DSCRIPT=... -DRUNDIR=...

find_program(_nginx nginx PATHS /usr/sbin /usr/local/sbin NO_CACHE)
if(NOT _nginx)
  message("nginx is not installed: skipped")
  cmake_language(EXIT 77)
endif()

file(REMOVE_RECURSE ${RUNDIR})
file(MAKE_DIRECTORY ${RUNDIR})
file(READ ${NGINX_CONF} _conf)
string(REPLACE "@ROOT@" "${SAMPLE}/server" _conf "${_conf}")
string(REPLACE "@PORT@" "${PORT}" _conf "${_conf}")
string(REPLACE "@RUNDIR@" "${RUNDIR}" _conf "${_conf}")
execute_process(COMMAND id -u OUTPUT_VARIABLE _uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(_uid STREQUAL "0")
  string(REPLACE "@USER@" "user root;" _conf "${_conf}")
else()
  string(REPLACE "@USER@" "" _conf "${_conf}")
endif()
file(WRITE ${RUNDIR}/nginx.conf "${_conf}")

# nginx daemonises and writes its pid file; it is stopped through that pid file below.
execute_process(COMMAND ${_nginx} -p ${RUNDIR} -c ${RUNDIR}/nginx.conf RESULT_VARIABLE _started
                ERROR_VARIABLE _why)
if(NOT _started EQUAL 0)
  message(FATAL_ERROR "nginx did not start: ${_why}")
endif()
foreach(_try RANGE 50)
  if(EXISTS ${RUNDIR}/nginx.pid)
    break()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
endforeach()

execute_process(COMMAND ${FIELDWORK} --headless --quiet --streaming ${SAMPLE}/streaming
                        --net-check http://127.0.0.1:${PORT}/generate_204 --script ${SCRIPT}
                RESULT_VARIABLE _status)
execute_process(COMMAND ${_nginx} -p ${RUNDIR} -c ${RUNDIR}/nginx.conf -s quit)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "the boot against nginx failed (${_status}); nginx log in ${RUNDIR}")
endif()
file(READ ${RUNDIR}/access.log _access)
if(NOT _access MATCHES "GET /config/Fieldwork/global.xml 200")
  message(FATAL_ERROR "nginx did not serve the global document:\n${_access}")
endif()
