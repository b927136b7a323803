cmake_minimum_required(VERSION 3.25)
# A person's path in the game window (offscreen, real speed), over two processes and one fresh
# data folder: the first launch goes from the consent screen to a completed level 1 and back to
# the menu, the second must skip the consent screen and show the coins of the first.
# -DFIELDWORK=<game> -DDIR=<this folder> -DDATA=<data folder> [-DSIZE=WxH, default 1280x720]
if(NOT DEFINED SIZE)
  set(SIZE 1280x720)
endif()
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
foreach(launch first_launch second_launch)
  execute_process(COMMAND ${FIELDWORK} --quiet --offline --size ${SIZE} --data ${DATA}
                          --script ${DIR}/${launch}.fws
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${launch} failed with ${status}")
  endif()
endforeach()
