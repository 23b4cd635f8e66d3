# RAVOL_SANITIZE=ON builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, including
# the float-to-integer conversions out of range that -fsanitize=undefined leaves out.
option(RAVOL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(RAVOL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
