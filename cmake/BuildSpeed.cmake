# Compile time: precompiled headers and unity builds, target by target.
#
# ravol_compile_fast(<target> [STD] [TOOLKIT] [GTEST] [UNITY]) precompiles, for <target>, the standard
# library headers, the toolkit's headers and GoogleTest's, as asked, and with UNITY compiles its
# sources in batches (unity build) when RAVOL_UNITY_BUILD is on. Sources of one batch share a
# translation unit, so the names a source keeps to itself (anonymous namespace, static) must differ
# from those of every other source of the same target; macros a source defines it undefines at its
# end.
option(RAVOL_UNITY_BUILD "Compile each target's sources in batches (unity build)" ON)
# ccache caches nothing that uses a precompiled header unless its sloppiness allows it: turn them off
# where a warm cache gives more.
option(RAVOL_PRECOMPILE_HEADERS "Precompile the headers the sources of a target share" ON)
set(RAVOL_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per translation unit of a unity build")

set(RAVOL_PCH_STD
    <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <exception> <filesystem> <fstream>
    <functional> <iostream> <limits> <map> <memory> <numeric> <optional> <set> <sstream> <stdexcept>
    <string> <string_view> <system_error> <unordered_map> <utility> <vector>)
set(RAVOL_PCH_TOOLKIT <wx/wx.h> <wx/glcanvas.h> <wx/notebook.h> <wx/statbox.h> <wx/filename.h> <wx/image.h>
    <wx/timer.h> <wx/spinctrl.h> <wx/radiobut.h> <wx/scrolwin.h> <wx/modalhook.h> <GL/glu.h>)
set(RAVOL_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)

# The precompiled headers of one kind (the same headers, libraries and position-independent code) are
# made once, by a target of their own, and every target of that kind uses them: GCC takes a
# precompiled header only where the flags match and every macro defined when it was made is defined
# alike, so the kind's target takes its flags and definitions from the libraries alone
# (-Winvalid-pch, which CMake turns on, reports a header refused).
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/ravol_pch.cpp CONTENT "// The precompiled headers' own target compiles nothing else.\n")
set_source_files_properties(${CMAKE_BINARY_DIR}/ravol_pch.cpp PROPERTIES SKIP_PRECOMPILE_HEADERS ON)

function(ravol_compile_fast target)
  cmake_parse_arguments(PARSE_ARGV 1 FAST "STD;TOOLKIT;GTEST;UNITY" "" "")
  set(headers)
  set(libraries ravol_flags)
  set(kind ravol_pch)
  if(FAST_STD)
    list(APPEND headers ${RAVOL_PCH_STD})
    string(APPEND kind _std)
  endif()
  if(FAST_TOOLKIT)
    list(APPEND headers ${RAVOL_PCH_TOOLKIT})
    list(APPEND libraries ravol_toolkit)
    string(APPEND kind _toolkit)
  endif()
  if(FAST_GTEST)
    list(APPEND headers ${RAVOL_PCH_GTEST})
    list(APPEND libraries GTest::gtest GTest::gmock)
    string(APPEND kind _gtest)
  endif()
  get_target_property(pic ${target} POSITION_INDEPENDENT_CODE)
  if(pic)
    string(APPEND kind _pic)
  endif()
  if(headers AND RAVOL_PRECOMPILE_HEADERS)
    if(NOT TARGET ${kind})
      add_library(${kind} OBJECT ${CMAKE_BINARY_DIR}/ravol_pch.cpp)
      target_link_libraries(${kind} PRIVATE ${libraries})
      if(pic)
        set_target_properties(${kind} PROPERTIES POSITION_INDEPENDENT_CODE ON)
      endif()
      target_precompile_headers(${kind} PRIVATE ${headers})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${kind})
  endif()
  if(FAST_UNITY AND RAVOL_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${RAVOL_UNITY_BATCH_SIZE})
  endif()
endfunction()
