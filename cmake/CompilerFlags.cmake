# Warnings and floating-point rules shared by every target of the project.
# Results must not depend on the optimiser: no contraction, no fast-math.
add_library(ravol_flags INTERFACE)
target_compile_options(ravol_flags INTERFACE
  -Wall -Wextra -Wpedantic
  -ffp-contract=off
  -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)

# GCC 12 reports -Wrestrict inside libstdc++ for "literal" + std::string at -O2 (GCC bug 105651).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(ravol_flags INTERFACE -Wno-restrict)
endif()

# The test programs carry a few hundred megabytes of sanitizer data and debug information: lld links
# them in about a third of the time of the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld RAVOL_HAS_LLD)
if(RAVOL_HAS_LLD)
  add_link_options(-fuse-ld=lld)
endif()
