# The main window runs inside the test program; the process tests start the real Pelimo.exe.
set(extra_libs pelimo_shell pelimo_shell_resources pelimo_win32_test_support)
cmake_language(DEFER CALL add_dependencies win32_mainwin_tests Pelimo)
# The end-to-end run against a loopback Dovecot (the test above skips it when run plainly).
add_test(NAME win32_mainwin_e2e
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e.sh $<TARGET_FILE:win32_mainwin_tests>
                 ${PROJECT_BINARY_DIR}/tests/mainwin_e2e.png)
set_tests_properties(win32_mainwin_e2e PROPERTIES TIMEOUT 300)
