# The message boxes of both programs: the helper from the window base, the question with a
# check box from the shell.
set(extra_libs pelimo_shell pelimo_win32_base pelimo_win32_test_support)
# The boxes in a bare Wine prefix (no font replacements), with screenshots.
add_test(NAME win32_message_box_bare_prefix_fonts
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/bare_prefix_screens.sh
                 $<TARGET_FILE:win32_message_box_tests> "MessageBoxFontTest.*"
                 ${PROJECT_BINARY_DIR}/tests/wineprefix-bare-msgbox
                 ${PROJECT_BINARY_DIR}/tests/bare_prefix_msgbox 2500 long_line lines_yesno check_box)
set_tests_properties(win32_message_box_bare_prefix_fonts PROPERTIES TIMEOUT 300)
