# Writes OUTPUT, the ctest entries of PROGRAM: one per GoogleTest suite it lists, each running that
# suite's tests less EXCLUSIONS (a filter's negative part), in WORKING_DIR, failing after TIMEOUT
# seconds. Run after each build.

set(filter "*")
if(EXCLUSIONS)
  set(filter "*${EXCLUSIONS}")
endif()
execute_process(COMMAND ${PROGRAM} --gtest_list_tests "--gtest_filter=${filter}"
  WORKING_DIRECTORY ${WORKING_DIR}
  TIMEOUT 60
  RESULT_VARIABLE result
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${PROGRAM} could not list its tests (${result}):\n${listing}${errors}")
endif()

# A suite's line has no indent and ends its name with a dot ("Suite." or "Prefix/Suite/0.  # …").
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(entries "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite ${CMAKE_MATCH_1})
    string(APPEND entries
      "add_test([=[${suite}]=] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*${EXCLUSIONS}]==])\n"
      "set_tests_properties([=[${suite}]=] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==] TIMEOUT ${TIMEOUT})\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${PROGRAM} listed no test suite:\n${listing}")
endif()
file(WRITE ${OUTPUT} "${entries}")
