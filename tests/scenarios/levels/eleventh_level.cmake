# Adding a level is one entry in the level table and one level file: a copy of the game's
# content gains an eleventh level (a copy of level 1's file under its new name, with its own
# mission text, reward and clock), which the menu offers, the autopilot plays and the outcome
# pays and treats as the last.
# cmake -DFIELDWORK=... -DCONTENT=... -DSCRIPT=... -DOUT=... -P eleventh_level.cmake
file(REMOVE_RECURSE ${OUT})
file(COPY ${CONTENT}/ DESTINATION ${OUT}/content)

file(READ ${OUT}/content/levels/level_1.json level)
string(REPLACE "Level_1" "Level_10" level "${level}")
file(WRITE ${OUT}/content/levels/level_10.json "${level}")

file(READ ${OUT}/content/levels/levels.json table)
string(JSON count LENGTH "${table}" levels)
if(NOT count EQUAL 10)
  message(FATAL_ERROR "the game's table has ${count} levels, this test adds the eleventh")
endif()
string(JSON entry GET "${table}" levels 1)
string(JSON entry SET "${entry}" file "\"levels/level_10.json\"")
string(JSON entry SET "${entry}" missionText "\"Plough the far field by the river\"")
string(JSON entry SET "${entry}" reward 1234)
string(JSON entry SET "${entry}" levelTime 150)
string(JSON table SET "${table}" levels 10 "${entry}")
file(WRITE ${OUT}/content/levels/levels.json "${table}")

execute_process(COMMAND ${FIELDWORK} --headless --quiet --offline --content ${OUT}/content
                        --script ${SCRIPT}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCRIPT}: exit status ${status}")
endif()

# The autopilot's own run of the new level, as --level takes it.
execute_process(COMMAND ${FIELDWORK} --headless --quiet --offline --content ${OUT}/content
                        --autoplay --level 10
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "autoplay level 10: complete in [0-9.]+ s of 150.0 s")
  message(FATAL_ERROR "--autoplay --level 10: exit status ${status}\n${out}${err}")
endif()
file(REMOVE_RECURSE ${OUT})
