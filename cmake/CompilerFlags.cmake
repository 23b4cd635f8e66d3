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
