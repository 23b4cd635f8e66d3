# Warnings and floating-point rules shared by every target of the project.
# Results must not depend on the optimiser: no contraction, no fast-math.
add_library(ravol_flags INTERFACE)
target_compile_options(ravol_flags INTERFACE
  -Wall -Wextra -Wpedantic
  -ffp-contract=off
  -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)

# GCC 12 reports -Wrestrict inside libstdc++ for "literal" + std::string at -O2 (GCC bug 105651), and
# -Wstringop-overflow for the same code once the link-time optimiser inlines it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(ravol_flags INTERFACE -Wno-restrict -Wno-stringop-overflow)
  target_link_options(ravol_flags INTERFACE -Wno-restrict -Wno-stringop-overflow)
endif()

# The release builds optimise across sources (link-time optimisation): the kernel's small accessors
# and geometry helpers live in their own sources and cost a call each in the inner loops otherwise.
# The rules above hold across sources too, so the results are the same with it or without it.
option(RAVOL_LTO "Link-time optimisation of the programs" OFF)
if(RAVOL_LTO)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT RAVOL_HAS_IPO OUTPUT RAVOL_IPO_ERROR LANGUAGES CXX)
  if(RAVOL_HAS_IPO)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
  else()
    message(STATUS "Link-time optimisation not available: ${RAVOL_IPO_ERROR}")
  endif()
endif()

# The test programs carry a few hundred megabytes of sanitizer data and debug information: lld links
# them in about a third of the time of the default linker. lld cannot read GCC's link-time objects,
# so an optimised link keeps the compiler's linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld RAVOL_HAS_LLD)
if(RAVOL_HAS_LLD AND NOT CMAKE_INTERPROCEDURAL_OPTIMIZATION)
  add_link_options(-fuse-ld=lld)
endif()
