# One ctest entry per GoogleTest suite of a test program, found after each build of the program.
#
# A process per test costs more than most tests: the sanitizers' start and exit take about 0.2 s of
# processor time, several times a typical kernel test. A suite's tests share a process as they do
# when the program runs whole; the output still names each test.
#
# ravol_suite_tests(<target> [<exclusions>]) registers the suites of <target>; <exclusions> is a
# GoogleTest filter's negative part ("-A.*:B.c") whose tests no entry runs. Each entry fails after
# RAVOL_SUITE_TIMEOUT seconds, so that a suite that hangs ends there.

# Seconds: about five times the longest suite under the sanitizers on busy cores (Systems/ExactRestart,
# BatchOutputsTest: about two minutes).
set(RAVOL_SUITE_TIMEOUT 600)

function(ravol_suite_tests target)
  set(exclusions "${ARGN}")
  set(listing ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${target}> -D "EXCLUSIONS=${exclusions}"
            -D WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR} -D TIMEOUT=${RAVOL_SUITE_TIMEOUT} -D OUTPUT=${listing}
            -P ${PROJECT_SOURCE_DIR}/cmake/ListSuites.cmake
    BYPRODUCTS ${listing}
    VERBATIM)
  # ctest reads the listing once the program is built; before that, one entry says so.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS \"${listing}\")\n"
    "  include(\"${listing}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "  set_tests_properties(${target}_NOT_BUILT PROPERTIES TIMEOUT ${RAVOL_SUITE_TIMEOUT})\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
