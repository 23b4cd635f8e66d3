# A comma-decimal locale generated into the build tree, so that the tests of locale-independent
# number text run on every machine, whatever locales it has installed.
#
# ravol_use_comma_locale(<target>) makes <target> wait for the locale and gives it the compile
# definition RAVOL_LOCALE_DIR, the folder to put in LOCPATH before asking for "de_DE.UTF-8"
# (tests/support/CommaLocale.h does both).
find_program(RAVOL_LOCALEDEF localedef REQUIRED)

set(RAVOL_LOCALE_DIR ${PROJECT_BINARY_DIR}/locale)
set(RAVOL_COMMA_LOCALE ${RAVOL_LOCALE_DIR}/de_DE.UTF-8)

add_custom_command(
  OUTPUT ${RAVOL_COMMA_LOCALE}/LC_NUMERIC
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RAVOL_LOCALE_DIR}
  COMMAND ${RAVOL_LOCALEDEF} -i de_DE -f UTF-8 ${RAVOL_COMMA_LOCALE}
  COMMENT "Generating the comma-decimal locale de_DE.UTF-8"
  VERBATIM)
add_custom_target(ravol_comma_locale DEPENDS ${RAVOL_COMMA_LOCALE}/LC_NUMERIC)

function(ravol_use_comma_locale target)
  add_dependencies(${target} ravol_comma_locale)
  target_compile_definitions(${target} PRIVATE RAVOL_LOCALE_DIR="${RAVOL_LOCALE_DIR}")
endfunction()
