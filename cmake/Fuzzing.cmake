# RAVOL_BUILD_FUZZ=ON builds everything for clang's libFuzzer: coverage for the fuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer with the float-to-integer check, every report fatal.
option(RAVOL_BUILD_FUZZ "Build the fuzz targets (clang only)" OFF)
if(RAVOL_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang's libFuzzer: configure with the fuzz preset")
  endif()
  set(RAVOL_FUZZ_SANITIZERS -fsanitize=address,undefined,float-cast-overflow)
  add_compile_options(-fsanitize=fuzzer-no-link ${RAVOL_FUZZ_SANITIZERS} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(${RAVOL_FUZZ_SANITIZERS})
endif()
