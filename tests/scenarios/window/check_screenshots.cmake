# Runs the game headless with screenshots and checks each one is a PNG of the asked size.
# -DFIELDWORK=<game> -DSCRIPT=<scenario> -DOUT=<folder>
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(
  COMMAND ${FIELDWORK} --headless --quiet --offline --script ${SCRIPT} --size 960x540
          --screenshot 1 ${OUT}/objective.png --screenshot 6.5 ${OUT}/driving.png
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "fieldwork exited with ${status}")
endif()
foreach(shot objective driving)
  set(f ${OUT}/${shot}.png)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "${f} was not written")
  endif()
  file(READ ${f} head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 0 16 signature)
  string(SUBSTRING "${head}" 32 16 size)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${f} is not a PNG")
  endif()
  # IHDR width 960 (0x3c0) and height 540 (0x21c), big-endian.
  if(NOT size STREQUAL "000003c00000021c")
    message(FATAL_ERROR "${f} is not 960 x 540: ${size}")
  endif()
endforeach()
