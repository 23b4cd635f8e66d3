# Warnings and floating-point rules shared by every target of the project.
# Results must not depend on the optimiser: no contraction, no fast-math.
add_library(ravol_flags INTERFACE)
target_compile_options(ravol_flags INTERFACE
  -Wall -Wextra -Wpedantic
  -ffp-contract=off
  -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
