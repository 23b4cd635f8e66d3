# The build's doc folder, where the window looks up its images and the users guide: a real folder
# with links to the images of the source's doc/ and the guide built from doc/usersguide.adoc, whose
# chapter of batch keywords is written by scripts/keyword-table.cpp from the kernel's own tables.
set(RAVOL_DOC_DIR ${CMAKE_BINARY_DIR}/doc)
set(RAVOL_USERS_GUIDE ${RAVOL_DOC_DIR}/ravol-${PROJECT_VERSION}-usersguide.pdf)
set(RAVOL_GUIDE_KEYWORDS ${CMAKE_BINARY_DIR}/guide/keywords.adoc)

# Earlier builds made the folder a link to the sources: the guide must not land there.
if(IS_SYMLINK ${RAVOL_DOC_DIR})
  file(REMOVE ${RAVOL_DOC_DIR})
endif()
file(MAKE_DIRECTORY ${RAVOL_DOC_DIR} ${CMAKE_BINARY_DIR}/guide)
# The guide of an earlier version would come first in Help's lookup: only this version's stays.
file(GLOB stale_guides ${RAVOL_DOC_DIR}/ravol*usersguide*.pdf)
list(REMOVE_ITEM stale_guides ${RAVOL_USERS_GUIDE})
if(stale_guides)
  file(REMOVE ${stale_guides})
endif()
file(GLOB window_images CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/doc/*.png)
foreach(image ${window_images})
  get_filename_component(name ${image} NAME)
  file(CREATE_LINK ${image} ${RAVOL_DOC_DIR}/${name} SYMBOLIC)
endforeach()

add_executable(keyword_table scripts/keyword-table.cpp)
target_link_libraries(keyword_table PRIVATE ravol_kernel)

# The tests find the guide where the window's Help looks for it, and the keyword chapter it holds.
if(TARGET window_tests)
  target_compile_definitions(window_tests PRIVATE RAVOL_BUILD_DOC_DIR="${RAVOL_DOC_DIR}"
                             RAVOL_USERS_GUIDE="${RAVOL_USERS_GUIDE}" RAVOL_EXECUTABLE="$<TARGET_FILE:ravol>")
endif()
if(TARGET batch_tests)
  target_compile_definitions(batch_tests PRIVATE RAVOL_GUIDE_KEYWORDS="${RAVOL_GUIDE_KEYWORDS}"
                                                 RAVOL_GUIDE_SOURCE="${PROJECT_SOURCE_DIR}/doc/usersguide.adoc")
endif()

# Every batch file and command the guide shows, run with the executable: the guide stays true. In an
# optimised build the examples and the gallery run whole and what the guide prints after them is
# compared with what they give; under the sanitizers those runs take a quarter of an hour, and the
# test cuts every run short.
if(RAVOL_BUILD_TESTS)
  add_test(NAME guide_check COMMAND ${PROJECT_SOURCE_DIR}/tests/doc/guide_check.sh $<TARGET_FILE:ravol>
                                    ${PROJECT_SOURCE_DIR}/doc/usersguide.adoc ${PROJECT_SOURCE_DIR}/examples)
  set_tests_properties(guide_check PROPERTIES COST 100 TIMEOUT 1200)
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$")
    set_tests_properties(guide_check PROPERTIES ENVIRONMENT GUIDE_FULL=1)
  endif()
endif()

# The figures the guide prints after its runs and the pictures of its gallery (and the README's), made
# again from full runs of what the guide shows: `cmake --build --preset release --target guide_refresh`
# rewrites the printed blocks and tables that differ, redraws the pictures and stores beside each the
# digest of the block it was drawn from (needs NumPy and Matplotlib).
add_custom_target(
  guide_refresh
  COMMAND ${CMAKE_COMMAND} -E env GUIDE_FULL=1 GUIDE_REFRESH=1 ${PROJECT_SOURCE_DIR}/tests/doc/guide_check.sh
          $<TARGET_FILE:ravol> ${PROJECT_SOURCE_DIR}/doc/usersguide.adoc ${PROJECT_SOURCE_DIR}/examples
  DEPENDS ravol
  USES_TERMINAL VERBATIM)

# The guide's screenshots, taken by scripts/make-doc-images from a session of the window.
if(TARGET ravol_gui_test_support)
  add_executable(doc_screens EXCLUDE_FROM_ALL scripts/doc-screens.cpp)
  target_link_libraries(doc_screens PRIVATE ravol_gui_test_support)
endif()

find_program(ASCIIDOCTOR_PDF asciidoctor-pdf)
if(NOT ASCIIDOCTOR_PDF)
  message(WARNING "asciidoctor-pdf not found (make deps installs it): the users guide is not built")
  return()
endif()

# The guide shows the example batch files as they are.
file(GLOB_RECURSE guide_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/doc/usersguide.adoc
     ${PROJECT_SOURCE_DIR}/doc/guide/* ${PROJECT_SOURCE_DIR}/examples/*.txt)
add_custom_command(
  OUTPUT ${RAVOL_USERS_GUIDE}
  COMMAND keyword_table ${PROJECT_SOURCE_DIR}/doc/guide/keywords.txt ${RAVOL_GUIDE_KEYWORDS}
  # A cross-reference to no section is told at the INFO level: it fails the build.
  COMMAND ${ASCIIDOCTOR_PDF} --verbose --failure-level INFO -a revnumber=${PROJECT_VERSION} -a revdate=${RAVOL_RELEASE_DATE}
          -a generated=${CMAKE_BINARY_DIR}/guide -o ${RAVOL_USERS_GUIDE} ${PROJECT_SOURCE_DIR}/doc/usersguide.adoc
  DEPENDS keyword_table ${guide_sources}
  COMMENT "Users guide ${RAVOL_USERS_GUIDE}"
  VERBATIM)
add_custom_target(users_guide ALL DEPENDS ${RAVOL_USERS_GUIDE})

# Every `quoted` text of the guide reads in the built guide as it is typed, through the Asciidoctor
# library that asciidoctor-pdf runs on; the check names each fault planted in a small guide.
find_program(RAVOL_RUBY ruby)
if(RAVOL_BUILD_TESTS AND RAVOL_RUBY)
  add_test(NAME guide_markup COMMAND ${RAVOL_RUBY} ${PROJECT_SOURCE_DIR}/tests/doc/guide_markup.rb
                                     ${PROJECT_SOURCE_DIR}/doc/usersguide.adoc $<TARGET_FILE:keyword_table>
                                     ${PROJECT_SOURCE_DIR}/doc/guide/keywords.txt)
  add_test(NAME guide_markup_breaks COMMAND ${PROJECT_SOURCE_DIR}/tests/doc/guide_markup_test.sh ${RAVOL_RUBY}
                                            ${PROJECT_SOURCE_DIR}/tests/doc/guide_markup.rb
                                            ${PROJECT_SOURCE_DIR}/doc/usersguide.adoc $<TARGET_FILE:keyword_table>
                                            ${PROJECT_SOURCE_DIR}/doc/guide/keywords.txt)
  set_tests_properties(guide_markup guide_markup_breaks PROPERTIES TIMEOUT 120)
endif()
