# Every C++ source of the repository formatted as the repository's .clang-format says: fails
# naming each file clang-format would change. The files are git's (tracked, and new ones not
# ignored); outside a git checkout every .cpp and .h below the source folder but the build trees.
# Usage: cmake -DCLANG_FORMAT=... -DSOURCE_DIR=... -P format_check.cmake
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format was not found when configuring: deploy/install-deps.sh installs it")
endif()

execute_process(COMMAND git ls-files --cached --others --exclude-standard -- *.cpp *.h
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE git_status
                OUTPUT_VARIABLE listed ERROR_QUIET)
if(git_status EQUAL 0)
  string(REGEX REPLACE "\n$" "" listed "${listed}")
  string(REPLACE "\n" ";" candidates "${listed}")
else()
  file(GLOB_RECURSE candidates RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
  list(FILTER candidates EXCLUDE REGEX "^(build|out)/")
endif()
# A file deleted but not yet staged is still listed by git.
set(files "")
foreach(f ${candidates})
  if(EXISTS ${SOURCE_DIR}/${f})
    list(APPEND files ${f})
  endif()
endforeach()
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "no C++ sources found below ${SOURCE_DIR}")
endif()

execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE status
                OUTPUT_QUIET ERROR_VARIABLE report)
if(status EQUAL 0)
  message(STATUS "all ${count} C++ sources are formatted")
  return()
endif()
# clang-format reports each change as "FILE:LINE:COLUMN: error: ..."; any other failure (a file
# it cannot read, a bad .clang-format) is shown as it came.
string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: error:" located "${report}")
set(offending "")
foreach(l ${located})
  string(REGEX REPLACE ":[0-9]+:[0-9]+: error:$" "" f "${l}")
  list(APPEND offending ${f})
endforeach()
list(REMOVE_DUPLICATES offending)
if(NOT offending)
  message(FATAL_ERROR "clang-format failed (status ${status}):\n${report}")
endif()
list(JOIN offending "\n  " shown)
message(FATAL_ERROR "not formatted (run clang-format -i on them):\n  ${shown}")
