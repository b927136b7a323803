cmake_minimum_required(VERSION 3.25)
# Two processes over one data folder: the first launch plays the loop up to level 2 being open,
# the second must start without the consent screen and find the same coins. The coins of the
# first launch are read from its state dump and checked against the second launch's balance.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(COMMAND ${FIELDWORK} --headless --quiet --offline --data ${DATA}
                        --script ${DIR}/first_launch.fws --dump-state ${DATA}/first.json
                RESULT_VARIABLE first)
if(NOT first EQUAL 0)
  message(FATAL_ERROR "first launch failed with ${first}")
endif()
file(READ ${DATA}/first.json dump)
string(JSON count LENGTH "${dump}" preferences)
set(money "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON key GET "${dump}" preferences ${i} key)
  if(key STREQUAL "money")
    string(JSON money GET "${dump}" preferences ${i} value)
  endif()
endforeach()
if(money STREQUAL "" OR money LESS_EQUAL 0)
  message(FATAL_ERROR "the first launch earned no coins (money: '${money}')")
endif()
file(READ ${DIR}/second_launch.fws script)
string(APPEND script "expect pref money ${money}\n")
file(WRITE ${DATA}/second_launch.fws "${script}")
execute_process(COMMAND ${FIELDWORK} --headless --quiet --offline --data ${DATA}
                        --script ${DATA}/second_launch.fws
                RESULT_VARIABLE second)
if(NOT second EQUAL 0)
  message(FATAL_ERROR "second launch failed with ${second}")
endif()
