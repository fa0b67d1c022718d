# The wizard and the uninstaller run inside the test program.
set(extra_libs pelimo_setup_win32 pelimo_win32_test_support)
list(APPEND srcs $<TARGET_OBJECTS:pelimo_setup_resources>)
# The end-to-end run of the release folder in a fresh prefix (the test above skips it when
# run plainly).
if(TARGET release)
  add_test(NAME win32_setup_e2e
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e.sh $<TARGET_FILE:win32_setup_tests>
                   ${PROJECT_BINARY_DIR}/release/Pelimo ${PROJECT_BINARY_DIR}/tests/setup_e2e)
  set_tests_properties(win32_setup_e2e PROPERTIES TIMEOUT 400)
  cmake_language(DEFER CALL add_dependencies win32_setup_tests release)
endif()
# The dialogs' fonts in a bare Wine prefix (no font replacements), with screenshots.
add_test(NAME win32_setup_bare_prefix_fonts
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/bare_prefix_screens.sh
                 $<TARGET_FILE:win32_setup_tests> "*EveryDialogWritesJapaneseInAFontWithKana*"
                 ${PROJECT_BINARY_DIR}/tests/wineprefix-bare-setup
                 ${PROJECT_BINARY_DIR}/tests/bare_prefix_setup 3000 wizard picker shortcuts finished removal)
set_tests_properties(win32_setup_bare_prefix_fonts PROPERTIES TIMEOUT 300)
