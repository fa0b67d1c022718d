# The message boxes of both programs: the helper from the window base, the question with a
# check box from the shell.
set(extra_libs pelimo_shell pelimo_win32_base)
# The boxes in a bare Wine prefix (no font replacements), with screenshots.
add_test(NAME win32_message_box_bare_prefix_fonts
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/bare_prefix_fonts.sh $<TARGET_FILE:win32_message_box_tests>
                 ${PROJECT_BINARY_DIR}/tests)
set_tests_properties(win32_message_box_bare_prefix_fonts PROPERTIES TIMEOUT 300)
