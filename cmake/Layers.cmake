# The layers as libraries: the kernel's areas.
#
# ravol_kernel_area(<area> [BELOW <area>...] [ACROSS <area>...]) makes the static library ravol_<area>
# of the sources under src/kernel/<area> and the headers under include/kernel/<area>, linking the
# areas BELOW it. ACROSS names the few areas above it that it uses where the geology needs them, the
# allowed exceptions: it links them too, but the check lets it include only those areas themselves,
# not what they link.
function(ravol_kernel_area area)
  cmake_parse_arguments(PARSE_ARGV 1 AREA "" "" "BELOW;ACROSS")
  set(target ravol_${area})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/include/kernel/${area}/*.h)
  add_library(${target} STATIC ${sources})
  target_sources(${target} PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}/include FILES ${headers})
  list(TRANSFORM AREA_BELOW PREPEND ravol_)
  list(TRANSFORM AREA_ACROSS PREPEND ravol_)
  target_link_libraries(${target} PUBLIC ravol_flags ${AREA_BELOW} ${AREA_ACROSS})
  set_property(TARGET ${target} PROPERTY RAVOL_ACROSS ${AREA_ACROSS})
  ravol_compile_fast(${target} STD UNITY)
endfunction()
